// The browser's full screen, as the program asks for it (at the user's next key or click:
// the browser grants it at no other time). The browser may still refuse it (when a second
// request of the program's comes in the same key press, say, as the game sets its mode
// again on coming back to its tab): the game then plays on in the window as it was, as
// on a desktop where the mode cannot be had, and asks again at the user's next key or
// click, where the browser allows this page full screen at all.
mergeInto(LibraryManager.library, {
  JSEvents_requestFullscreen__deps: ['$JSEvents', 'JSEvents_resizeCanvasForFullscreen'],
  JSEvents_requestFullscreen: function(target, strategy) {
    if (document.fullscreenElement === target) return;
    let restoreWindow = () => {};
    if (strategy.scaleMode != {{{ cDefine('EMSCRIPTEN_FULLSCREEN_SCALE_DEFAULT') }}} ||
        strategy.canvasResolutionScaleMode != {{{ cDefine('EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE') }}}) {
      restoreWindow = _JSEvents_resizeCanvasForFullscreen(target, strategy);
    }
    target.requestFullscreen().catch((refusal) => {
      if (document.fullscreenElement === target) return;
      console.warn('vantorel: the browser refused full screen (' + refusal.message + '): ' +
                   'the game plays on in the window');
      restoreWindow();
      if (document.fullscreenEnabled) JSEvents.deferCall(_JSEvents_requestFullscreen, 1, [target, strategy]);
    });
  },
});
