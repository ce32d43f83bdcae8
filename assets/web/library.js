// JavaScript the program links in (emcc --js-library). SDL's own JavaScript calls two of emscripten's
// helpers that only its ports pull in for it; naming them here links them for the libraries we build.
mergeInto(LibraryManager.library, {
  lumoria_js_link_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  lumoria_js_link_sdl_helpers: function() {},
});
