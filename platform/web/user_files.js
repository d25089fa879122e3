// The user's folder ($HOME/.local/share/vantorel, as the installed game's on Linux) lives
// in the browser's storage (IndexedDB): filled from it before the program starts, and
// stored back whenever the program asks (Module.storeUserFiles), one store at a time.
// The log there (Log.txt) goes to the browser's console too.
if (!ENVIRONMENT_IS_PTHREAD) {
  let stores = Promise.resolve();
  Module['storeUserFiles'] = () => {
    stores = stores.then(() => new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        if (error) console.error('vantorel: the browser did not store the files:', error);
        resolve();
      });
    }));
    return stores;
  };
  Module['preRun'] = [].concat(Module['preRun'] || [], () => {
    ENV['VANTOREL_DEBUG_OUTPUT'] = '1';
    // The page's folders are the page's alone, as the program expects of the folders
    // on the way to the user's: none written by anyone else.
    const home = ENV['HOME'] || '/home/web_user';
    for (const way of ['/', '/home', home]) FS.chmod(way, 0o755);
    FS.mkdirTree(home + '/.local/share', 0o755);
    const folder = home + '/.local/share/vantorel';
    FS.mkdir(folder, 0o700);
    FS.mount(IDBFS, {}, folder);
    FS.chmod(folder, 0o700);
    addRunDependency('user-files');
    FS.syncfs(true, (error) => {
      if (error) console.error('vantorel: the stored files could not be read:', error);
      removeRunDependency('user-files');
    });
  });
}
