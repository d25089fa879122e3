// The user's folder ($HOME/.local/share/vantorel, as the installed game's on Linux) lives
// in the browser's storage (IndexedDB): loaded from it before the program starts, and
// stored back whenever the program asks (Module.storeUserFiles), one store at a time.
// The storage can refuse (none for this site, or none left) or never answer: a store's
// outcome is the program's, as a write's, and no wait on it lasts for ever. The entries
// are keyed by path, {timestamp, mode, contents} for a file and {timestamp, mode} for a
// folder, in a database named after the folder, as earlier versions of the page kept them.
if (!ENVIRONMENT_IS_PTHREAD) {
  const kDatabaseVersion = 21;
  const kEntries = 'FILE_DATA';
  const kAnswerMilliseconds = 3000;
  // A store's outcome, as the program reads it (waits.cpp's StoreOutcome).
  const kStored = 0, kStorageFull = 1, kNotStored = 2;

  let home, folder;  // set as the program's environment is, before it runs
  let database = null;  // none: the browser keeps nothing for the page
  const stored = new Map();  // path: the modification time of what the storage holds
  let unanswered = null;  // a store that has not answered yet

  // Failures are the console's errors; the page says what they mean to the player. The
  // problem: 'none' (the browser keeps nothing for the page), 'full', 'failed' (refused
  // otherwise, or not answered), or null once a store has worked. A problem that goes on
  // (each log line's store refused, say) is told once.
  let problemTold = null;
  function report(problem, detail) {
    if (problem && problem !== problemTold) console.error('vantorel: ' + detail);
    problemTold = problem;
    if (Module['onStorageProblem']) Module['onStorageProblem'](problem);
  }

  function answeredInTime(promise, what) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(what + ' did not answer within ' + kAnswerMilliseconds / 1000 + ' s')),
                         kAnswerMilliseconds);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(folder, kDatabaseVersion);
      request.onupgradeneeded = () => {
        const made = request.result.objectStoreNames.contains(kEntries)
                         ? request.transaction.objectStore(kEntries)
                         : request.result.createObjectStore(kEntries);
        if (!made.indexNames.contains('timestamp')) made.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('another page holds an older version of the storage open'));
    });
  }

  function readEntries() {
    return new Promise((resolve, reject) => {
      const entries = [];
      const transaction = database.transaction(kEntries, 'readonly');
      const cursor = transaction.objectStore(kEntries).openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) return;
        entries.push([cursor.result.key, cursor.result.value]);
        cursor.result.continue();
      };
      transaction.oncomplete = () => resolve(entries);
      transaction.onabort = () => reject(transaction.error);
    });
  }

  // Puts one stored entry in the folder; throws what is wrong with a damaged one.
  function loadEntry(path, entry) {
    if (typeof path !== 'string' || !path.startsWith(folder + '/')) throw new Error('not a path in the folder');
    if (!entry || typeof entry.mode !== 'number' || !(entry.timestamp instanceof Date)) {
      throw new Error('no mode or time');
    }
    if (FS.isDir(entry.mode)) {
      FS.mkdirTree(path, entry.mode);
    } else if (FS.isFile(entry.mode) && ArrayBuffer.isView(entry.contents)) {
      FS.writeFile(path, new Uint8Array(entry.contents.buffer, entry.contents.byteOffset, entry.contents.byteLength));
    } else {
      throw new Error('neither a folder nor a file with contents');
    }
    FS.chmod(path, entry.mode);
    FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
    stored.set(path, entry.timestamp.getTime());
  }

  // A damaged entry is skipped and named; every other is loaded, folders before what
  // they hold. Where the storage cannot be read, the program starts without it and keeps
  // nothing, rather than store over what it holds.
  async function load() {
    try {
      database = await answeredInTime(openDatabase(), 'the browser\'s storage');
      const entries = await answeredInTime(readEntries(), 'the browser\'s storage');
      entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
      // (The build's optimiser drops a destructuring in a for-of's head.)
      entries.forEach(([path, entry]) => {
        try {
          loadEntry(path, entry);
        } catch (error) {
          console.warn('vantorel: skipped the damaged stored entry ' + JSON.stringify(String(path)) + ': ' + error.message);
        }
      });
    } catch (error) {
      database = null;
      report('none', 'the browser keeps no files for this page (' + (error && error.message || error) + ')');
    }
  }

  // What the folder holds, by path: its modification time and whether it is a folder.
  function localEntries() {
    const found = new Map();
    const walk = (path) => {
      for (const name of FS.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const child = path + '/' + name;
        const stat = FS.stat(child);
        found.set(child, {time: stat.mtime.getTime(), mode: stat.mode});
        if (FS.isDir(stat.mode)) walk(child);
      }
    };
    walk(folder);
    return found;
  }

  // Stores what changed since the last store in one transaction, all of it or none: null
  // where nothing changed, else the transaction and its outcome (null, or the error).
  function storeChanges() {
    const local = localEntries();
    const puts = [...local].filter(([path, entry]) => stored.get(path) !== entry.time);
    const removals = [...stored.keys()].filter((path) => !local.has(path));
    if (puts.length === 0 && removals.length === 0) return null;
    const transaction = database.transaction(kEntries, 'readwrite');
    const entries = transaction.objectStore(kEntries);
    puts.forEach(([path, {time, mode}]) => {
      const entry = {timestamp: new Date(time), mode};
      if (FS.isFile(mode)) entry.contents = FS.readFile(path);
      entries.put(entry, path);
    });
    for (const path of removals) entries.delete(path);
    const outcome = new Promise((resolve) => {
      transaction.oncomplete = () => {
        puts.forEach(([path, {time}]) => stored.set(path, time));
        for (const path of removals) stored.delete(path);
        resolve(null);
      };
      transaction.onabort = () => resolve(transaction.error || new Error('the store was abandoned'));
    });
    return {transaction, outcome};
  }

  function failed(error) {
    const full = error.name === 'QuotaExceededError';
    report(full ? 'full' : 'failed', (full ? 'the browser\'s storage for this site is full'
                                           : 'the browser did not store the game\'s files') +
                                         ' (' + (error.name || '') + (error.message ? ': ' + error.message : '') + ')');
    return full ? kStorageFull : kNotStored;
  }

  async function store() {
    if (!database) return kNotStored;
    // One abandoned that has not ended yet holds the storage: this one would only queue
    // behind it.
    if (unanswered) return kNotStored;
    let change;
    try {
      change = storeChanges();
    } catch (error) {
      return failed(error);
    }
    if (!change) return kStored;
    unanswered = change.outcome;
    change.outcome.then(() => { unanswered = null; });
    let error;
    try {
      error = await answeredInTime(change.outcome, 'the browser\'s storage');
    } catch (late) {
      // Abandoned, so that the storage does not keep later what the program was told
      // it did not.
      try {
        change.transaction.abort();
      } catch (ended) {
      }
      report('failed', late.message + ': the game\'s files were not stored');
      return kNotStored;
    }
    if (error) return failed(error);
    report(null);
    return kStored;
  }

  let stores = Promise.resolve(kStored);
  Module['storeUserFiles'] = () => (stores = stores.then(store).catch((error) => {
    report('failed', 'the game\'s files were not stored (' + error + ')');
    return kNotStored;
  }));

  Module['preRun'] = [].concat(Module['preRun'] || [], () => {
    ENV['VANTOREL_DEBUG_OUTPUT'] = '1';
    home = ENV['HOME'] || '/home/web_user';
    folder = home + '/.local/share/vantorel';
    // The page's folders are the page's alone, as the program expects of the folders
    // on the way to the user's: none written by anyone else.
    for (const way of ['/', '/home', home]) FS.chmod(way, 0o755);
    FS.mkdirTree(home + '/.local/share', 0o755);
    FS.mkdir(folder, 0o700);
    addRunDependency('user-files');
    load().finally(() => removeRunDependency('user-files'));
  });
}
