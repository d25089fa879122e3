// The program's end, however it comes, reaches the page once: Module.onExit with the
// status it ended with, or Module.onAbort with what stopped it; its threads end with it,
// so that nothing of this copy writes the user's files after the page has let go.
//
// This runtime would not tell of most ends: main returns into the timer that woke it from
// its last wait (Asyncify), where its status is dropped; and an error thrown outside the
// runtime's own calls (a setting up of the page that throws, its data not served, a
// thread that crashed, main failing after a wait) leaves the page as it was.
if (!Module['ENVIRONMENT_IS_PTHREAD']) {
  const tellExit = Module['onExit'] || (() => {});
  const tellAbort = Module['onAbort'] || (() => {});
  let ended = false;
  // A thread's abort reaches this thread as its message alone: the program here stops
  // with it, as abort stops it.
  const end = (tell) => {
    if (ended) return;
    ended = true;
    ABORT = true;
    PThread.terminateAllThreads();
    tell();
  };
  Module['onExit'] = (status) => end(() => tellExit(status));
  Module['onAbort'] = (what) => end(() => tellAbort(what));

  // abort throws to leave the program's stack; here there is none to leave.
  const stop = (what) => {
    try {
      if (!ended) abort(what);
    } catch {
    }
  };
  // A thread's crash comes as its worker's error event, which says what it was.
  const thrown = (event) => (event.error instanceof ErrorEvent ? event.error.message : event.error ?? event.message);
  addEventListener('error', (event) => stop(thrown(event)));
  addEventListener('unhandledrejection', (event) => stop(event.reason));

  // Main that gave way to the page has its status carried to exit here, whatever still
  // holds the runtime (a timer, a thread), as a process ends when its main returns. A main
  // that returned before any wait has been through exit already; one on a thread of its
  // own goes through it as that thread ends.
  Module['postRun'] = [].concat(Module['postRun'] || [], () => {
    if (ABORT || !Asyncify.currData) return;
    Asyncify.whenDone().then((status) => callUserCallback(() => _emscripten_force_exit(status)), stop);
  });
}
