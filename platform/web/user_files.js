// The user's folder ($HOME/.local/share/vantorel, as the installed game's on Linux) lives
// in the browser's storage (IndexedDB): loaded from it before the program starts, and
// stored back whenever the program asks (Module.storeUserFiles), one store at a time.
// A store's outcome is what the storage did, and the program's, as a write's: the
// storage can refuse (none for this site, or none left), close the page's connection
// (the site's data cleared) or be slow. A store that has not begun to commit within
// seconds is abandoned; one that has is waited for to its end. The entries are keyed by
// path, {timestamp, mode, contents} for a file and {timestamp, mode} for a folder, in a
// database named after the folder, as earlier versions of the page kept them.
if (!ENVIRONMENT_IS_PTHREAD) {
  const kDatabaseVersion = 21;
  const kEntries = 'FILE_DATA';
  // How long a store may go without beginning to commit (the program waits on it), and
  // the load without an answer of the storage's (the page waits on it before the program
  // starts; the load's size does not count, only its silence).
  const kStoreBeginMilliseconds = 3000;
  const kLoadSilenceMilliseconds = 10000;
  // A store's outcome, as the program reads it (waits.cpp's StoreOutcome).
  const kKept = 0, kStorageFull = 1, kNotKept = 2;

  let home, folder;  // set as the program's environment is, before it runs
  // Whether the load read the storage: where it could not, nothing is written over what
  // the storage holds.
  let storageRead = false;
  let connection = null;  // null: opened at the next store
  // By path: the modification time of what the storage holds (NaN: the storage may hold
  // it, the next store writes it).
  const storedTimes = new Map();
  let abandoned = null;  // the outcome of a store abandoned that has not ended yet

  // Failures are the console's errors; the page says what they mean to the player. The
  // problem: 'none' (the browser keeps nothing for the page), 'silent' (the storage did
  // not answer the load), 'full', 'failed' (refused otherwise, or not begun in time), or
  // null once a store has worked. A problem that goes on (each log line's store refused,
  // say) is told once.
  let problemTold = null;
  function report(problem, detail) {
    if (problem && problem !== problemTold) console.error('vantorel: ' + detail);
    problemTold = problem;
    if (Module['onStorageProblem']) Module['onStorageProblem'](problem);
  }

  const describe = (error) => (error && error.name ? error.name + (error.message ? ': ' + error.message : '')
                                                   : (error && error.message) || String(error));

  class Silence extends Error {}
  // Settles as `work(heard)` does, a promise that calls heard() at each answer of the
  // storage's; fails with a Silence once `milliseconds` pass without one.
  function whileAnswering(milliseconds, work) {
    let timer, giveUp;
    const silent = new Promise((_, reject) => { giveUp = reject; });
    const heard = () => {
      clearTimeout(timer);
      timer = setTimeout(() => giveUp(new Silence('the browser\'s storage did not answer within ' +
                                                  milliseconds / 1000 + ' s')), milliseconds);
    };
    heard();
    return Promise.race([work(heard), silent]).finally(() => clearTimeout(timer));
  }

  // The browser closed the connection (the site's data cleared, the storage evicted, a
  // newer version asked for): the next store opens another and writes the folder whole,
  // as the storage may hold none of it now.
  function dropLostConnection(lost) {
    if (connection !== lost) return;
    connection.close();
    connection = null;
    for (const path of storedTimes.keys()) storedTimes.set(path, NaN);
  }

  // A connection, or a failure within `milliseconds` of silence; one that comes later is
  // closed.
  async function connect(milliseconds) {
    let givenUp = false;
    const opening = (heard) => new Promise((resolve, reject) => {
      const request = indexedDB.open(folder, kDatabaseVersion);
      request.onupgradeneeded = () => {
        heard();
        const made = request.result.objectStoreNames.contains(kEntries)
                         ? request.transaction.objectStore(kEntries)
                         : request.result.createObjectStore(kEntries);
        if (!made.indexNames.contains('timestamp')) made.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = () => {
        const opened = request.result;
        if (givenUp) {
          opened.close();
          return;
        }
        opened.onclose = () => dropLostConnection(opened);
        opened.onversionchange = () => dropLostConnection(opened);
        resolve(opened);
      };
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('another page holds an older version of the storage open'));
    });
    try {
      return await whileAnswering(milliseconds, opening);
    } catch (error) {
      givenUp = true;
      throw error;
    }
  }

  function readEntries(heard) {
    return new Promise((resolve, reject) => {
      const entries = [];
      const transaction = connection.transaction(kEntries, 'readonly');
      const cursor = transaction.objectStore(kEntries).openCursor();
      cursor.onsuccess = () => {
        heard();
        if (!cursor.result) return;
        entries.push([cursor.result.key, cursor.result.value]);
        cursor.result.continue();
      };
      transaction.oncomplete = () => resolve(entries);
      transaction.onabort = () => reject(transaction.error);
    });
  }

  // Whether `path` names something strictly below the folder, plainly: no element empty,
  // "." or "..".
  const belowFolder = (path) => typeof path === 'string' && path.startsWith(folder + '/') &&
                                path.slice(folder.length + 1).split('/').every((name) => !['', '.', '..'].includes(name));

  // Puts one stored entry in the folder: a folder (a folder's mode and time, no
  // contents), a file (a file's mode and time, and bytes), or bytes stored as no file (a
  // mode of none, a link's, a device's or a folder's, or no mode or time) as a file no
  // one may open, as the system shows one whose mode forbids it: the game sets such a
  // save aside as any it cannot read, under a name of its own, and the storage's entry
  // is written over by nothing unread. Throws what is wrong with one that holds no bytes.
  function loadEntry(path, entry) {
    if (!belowFolder(path)) throw new Error('not a plain path below the user\'s folder');
    const time = entry && entry.timestamp instanceof Date ? entry.timestamp.getTime() : NaN;
    const intact = entry && typeof entry.mode === 'number' && !isNaN(time);
    const bytes = entry && ArrayBuffer.isView(entry.contents)
                      ? new Uint8Array(entry.contents.buffer, entry.contents.byteOffset, entry.contents.byteLength)
                      : null;
    if (!bytes && !(intact && FS.isDir(entry.mode))) {
      throw new Error(intact ? 'neither a folder nor a file with contents' : 'no mode or time');
    }
    const noFile = bytes && !(intact && FS.isFile(entry.mode));
    if (bytes) {
      FS.writeFile(path, bytes);
    } else {
      FS.mkdirTree(path, entry.mode);
    }
    FS.chmod(path, noFile ? 0 : entry.mode);
    if (!isNaN(time)) FS.utime(path, time, time);
    storedTimes.set(path, FS.stat(path).mtime.getTime());
    if (noFile) {
      console.warn('vantorel: loaded the stored entry ' + JSON.stringify(path) + ' as a file no one may open: its ' +
                   bytes.length + ' bytes are stored as no file (' +
                   (intact ? 'mode 0o' + entry.mode.toString(8) : 'no mode or time') + ')');
    }
  }

  // A damaged entry is skipped and named; every other is loaded, folders before what
  // they hold. Where the storage cannot be read, the program starts without it and keeps
  // nothing, rather than store over what it holds.
  async function load() {
    try {
      connection = await connect(kLoadSilenceMilliseconds);
      const entries = await whileAnswering(kLoadSilenceMilliseconds, readEntries);
      entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
      // (The build's optimiser drops a destructuring in a for-of's head.)
      entries.forEach(([path, entry]) => {
        try {
          loadEntry(path, entry);
        } catch (error) {
          console.warn('vantorel: skipped the damaged stored entry ' + JSON.stringify(String(path)) + ': ' + error.message);
        }
      });
      storageRead = true;
    } catch (error) {
      if (connection) connection.close();
      connection = null;
      if (error instanceof Silence) {
        report('silent', error.message + ' when the game started: it plays without it, and leaves what it holds as it is');
      } else {
        report('none', 'the browser keeps no files for this page (' + describe(error) + ')');
      }
    }
  }

  // What the folder holds, by path: its modification time and mode.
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

  // Begins a store of what changed since the last one, in one transaction, all of it or
  // none: null where nothing changed, else the transaction and its outcome (null, or the
  // error).
  function beginChanges() {
    const local = localEntries();
    const puts = [...local].filter(([path, entry]) => storedTimes.get(path) !== entry.time);
    const removals = [...storedTimes.keys()].filter((path) => !local.has(path));
    if (puts.length === 0 && removals.length === 0) return null;
    const transaction = connection.transaction(kEntries, 'readwrite');
    const entries = transaction.objectStore(kEntries);
    puts.forEach(([path, {time, mode}]) => {
      const entry = {timestamp: new Date(time), mode};
      if (FS.isFile(mode)) entry.contents = FS.readFile(path);
      entries.put(entry, path);
    });
    for (const path of removals) entries.delete(path);
    // What a connection lost meanwhile kept may be gone with it: the paths stay unknown.
    const outcome = new Promise((resolve) => {
      transaction.oncomplete = () => {
        if (transaction.db === connection) {
          puts.forEach(([path, {time}]) => storedTimes.set(path, time));
          for (const path of removals) storedTimes.delete(path);
        }
        resolve(null);
      };
      transaction.onabort = () => resolve(transaction.error || new Error('the store was abandoned'));
    });
    return {transaction, outcome};
  }

  // Begins the store on the connection, opened first where there is none; one the browser
  // is closing is opened anew.
  async function beginStore() {
    for (let tries = 1;; ++tries) {
      if (!connection) connection = await connect(kStoreBeginMilliseconds);
      try {
        return beginChanges();
      } catch (error) {
        if (error.name !== 'InvalidStateError' || tries === 2) throw error;
        dropLostConnection(connection);
      }
    }
  }

  function reportKept() {
    report(null);
    return kKept;
  }

  function reportFailure(error) {
    const full = error.name === 'QuotaExceededError';
    report(full ? 'full' : 'failed', (full ? 'the browser\'s storage for this site is full'
                                           : 'the browser did not store the game\'s files') + ' (' + describe(error) + ')');
    return full ? kStorageFull : kNotKept;
  }

  async function writeChanges() {
    if (!storageRead) return kNotKept;
    // One abandoned that has not ended yet holds the storage: this one would only queue
    // behind it.
    if (abandoned) return kNotKept;
    let store;
    try {
      store = await beginStore();
    } catch (error) {
      return reportFailure(error);
    }
    if (!store) return reportKept();
    let error;
    try {
      error = await whileAnswering(kStoreBeginMilliseconds, () => store.outcome);
    } catch (silence) {
      try {
        store.transaction.abort();
      } catch (committing) {
        // The commit has begun: what the storage then does, however late, is the outcome.
        error = await store.outcome;
        return error ? reportFailure(error) : reportKept();
      }
      abandoned = store.outcome;
      abandoned.then(() => { abandoned = null; });
      report('failed', silence.message + ': the game\'s files were not stored');
      return kNotKept;
    }
    return error ? reportFailure(error) : reportKept();
  }

  // Whether `path` (absolute) lies in the folder, the folder itself included.
  const inFolder = (path) => {
    const normal = PATH.normalize(path);
    return normal === folder || normal.startsWith(folder + '/');
  };

  // The outcome of storing what changed: for `changedPath` where it is given (not empty),
  // the change of that file alone, which is none of the storage's outside the folder.
  let storeQueue = Promise.resolve(kKept);
  Module['storeUserFiles'] = (changedPath) => {
    if (changedPath && !inFolder(changedPath)) return Promise.resolve(kKept);
    return (storeQueue = storeQueue.then(writeChanges).catch((error) => {
      report('failed', 'the game\'s files were not stored (' + describe(error) + ')');
      return kNotKept;
    }));
  };

  Module['preRun'] = [].concat(Module['preRun'] || [], () => {
    ENV['VANTOREL_DEBUG_OUTPUT'] = '1';
    home = ENV['HOME'] || '/home/web_user';
    folder = home + '/.local/share/vantorel';
    // The page's folders are the page's alone, as the program expects of the folders
    // on the way to the user's: none written by anyone else.
    for (const way of ['/', '/home', home]) FS.chmod(way, 0o755);
    FS.mkdirTree(home + '/.local/share', 0o755);
    FS.mkdir(folder, 0o700);
    // The page's user is root (getuid answers 0), whom Linux lets read and write a file
    // whatever its mode; the game judges modes itself. The runtime turns its own checks on
    // as it starts, which would keep the page's script (the stores among it) from a file
    // the game set aside for its mode.
    addOnInit(() => { FS.ignorePermissions = true; });
    addRunDependency('user-files');
    // The program starts as the last dependency goes: what fails then ends the page's
    // start and says so, rather than leave the page black.
    load().then(() => removeRunDependency('user-files')).catch(abort);
  });
}
