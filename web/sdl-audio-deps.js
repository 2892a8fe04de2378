// SDL's audio calls autoResumeAudioContext and dynCall from its inline JavaScript, which this
// emscripten does not see: the program asks for them through this function.
mergeInto(LibraryManager.library, {
  florimo_keep_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  florimo_keep_sdl_audio_helpers: function () {},
});
