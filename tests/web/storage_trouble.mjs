// The page's storage (the browser's IndexedDB) made to misbehave as a real one may, for
// the browser tests: patches of its interfaces run in the page before its script.

// The page's storage in trouble while `window.storageTrouble` says so: 'full', where it
// refuses each write as a full storage does, 'hanging', where a transaction that writes
// never ends, as a storage that does not answer, or 'slow commit', where it commits at
// once but tells the page 5 s later (`commitsHeld` counts those it has yet to tell).
const storageTrouble = [() => {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode) {
    const made = transaction.apply(this, arguments);
    if (mode === 'readwrite' && window.storageTrouble === 'hanging') {
      const store = made.objectStore(names);
      const keepOpen = () => { if (window.storageTrouble === 'hanging') store.count().onsuccess = keepOpen; };
      keepOpen();
    }
    if (mode === 'readwrite' && window.storageTrouble === 'slow commit') {
      let completed = null;
      Object.defineProperty(made, 'oncomplete', { set: (handler) => { completed = handler; }, get: () => completed });
      made.addEventListener('complete', (event) => {
        window.commitsHeld = (window.commitsHeld ?? 0) + 1;
        setTimeout(() => {
          --window.commitsHeld;
          completed?.call(made, event);
        }, 5000);
      });
    }
    return made;
  };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function () {
    if (window.storageTrouble === 'full') throw new DOMException('the quota is used up', 'QuotaExceededError');
    return put.apply(this, arguments);
  };
}];
export const inTrouble = { beforeLoad: (session, page) => page.evaluateOnNewDocument(...storageTrouble) };
export const setTrouble = (page, trouble) => page.evaluate((kind) => { window.storageTrouble = kind; }, trouble);

// The storage slow to answer the page's load: its opening `open` ms late (null: not until
// the page's `answerStorage()`, then at once), and each entry read `answer` ms late, or
// `large` ms for one of over a megabyte (the read kept busy meanwhile, as the page may
// only go on reading while it is). When the page first asked for it is kept
// (`storageAskedAt`, in the page's time).
export const slowStorage = (slow) => [({ open, answer, large }) => {
  const silenced = [];
  window.answerStorage = () => {
    open = 0;
    silenced.splice(0).forEach((deliver) => deliver());
  };
  const deliverLater = (request, delay) => {
    let answered = null;
    Object.defineProperty(request, 'onsuccess', { set: (handler) => { answered = handler; }, get: () => answered });
    request.addEventListener('success', (event) => delay(() => answered?.call(request, event)));
  };
  const openDatabase = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function () {
    window.storageAskedAt ??= performance.now();
    const request = openDatabase.apply(this, arguments);
    deliverLater(request, (deliver) => (open === null ? silenced.push(deliver) : setTimeout(deliver, open)));
    return request;
  };
  const openCursor = IDBObjectStore.prototype.openCursor;
  IDBObjectStore.prototype.openCursor = function () {
    const request = openCursor.apply(this, arguments);
    deliverLater(request, (deliver) => {
      const due = performance.now() + (request.result?.value?.contents?.byteLength > 1e6 ? large : answer);
      const wait = () => (performance.now() < due ? (this.count().onsuccess = wait) : deliver());
      wait();
    });
    return request;
  };
}, slow];
