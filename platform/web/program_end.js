// The program's end, however it comes, reaches the page once: Module.onExit with the
// status it ended with, or Module.onAbort with what stopped it; its threads end with it,
// so that nothing of this copy writes the user's files after the page has let go.
//
// This runtime would not tell of most ends: main returns into the timer that woke it from
// its last wait (Asyncify), where its status is dropped; and an error thrown outside the
// runtime's own calls (a setting up of the page that throws, its data not served, a
// thread that crashed, main failing after a wait) leaves the page as it was.
//
// Only the program's own failures end it. The page runs other script too (its own, a
// host's, an extension's), and the browser refuses requests as its rules say (full
// screen without the user's key or click, say): their errors are theirs, and the game
// plays on.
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

  // What the program runs is this script and its module: an error thrown through either
  // has this script on its stack, or is the module's own trap.
  const programScript = document.currentScript.src;
  const thrownByProgram = (error) => error instanceof WebAssembly.RuntimeError ||
                                     String(error && error.stack).includes(programScript);
  addEventListener('error', (event) => {
    if (thrownByProgram(event.error)) stop(event.error);
  });
  addEventListener('unhandledrejection', (event) => {
    if (thrownByProgram(event.reason)) stop(event.reason);
  });
  // What the program threw from a call of the runtime's (a page's event, a timer) reaches
  // its quit, whatever was thrown; an exit comes there too, with its status.
  Module['quit'] = (status, thrown) => {
    if (!(thrown instanceof ExitStatus)) stop(thrown);
    throw thrown;
  };

  // A thread's worker that crashed says what it was; one the host did not serve, nothing,
  // and it may say so before the runtime listens to it: each is listened to as it is made.
  const watchWorker = (worker) => worker.addEventListener('error', (event) => stop(event instanceof ErrorEvent
    ? event.message : `a thread's worker (${programScript.replace(/\.js$/, '.worker.js')}) could not be loaded`));
  Module['preInit'] = [].concat(Module['preInit'] || [], () => {
    PThread.unusedWorkers.forEach(watchWorker);
    const makeWorker = PThread.allocateUnusedWorker;
    PThread.allocateUnusedWorker = () => {
      makeWorker();
      watchWorker(PThread.unusedWorkers[PThread.unusedWorkers.length - 1]);
    };
  });

  // Main that gave way to the page has its status carried to exit here, whatever still
  // holds the runtime (a timer, a thread), as a process ends when its main returns; and
  // its failure ends it. Both are told as the wait that woke it ends, before the runtime
  // exits of itself with no status at the end of the call that woke it. A main that
  // returned before any wait has been through exit already; one on a thread of its own
  // goes through it as that thread ends.
  Module['postRun'] = [].concat(Module['postRun'] || [], () => {
    if (ABORT || !Asyncify.currData) return;
    Asyncify.asyncPromiseHandlers = {
      resolve: (status) => callUserCallback(() => _emscripten_force_exit(status)),
      reject: stop,
    };
  });
}
