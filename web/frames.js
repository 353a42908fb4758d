// Halvora web build - the waits of frame_yield.c and late_files.c. Each hands the
// browser its turn until the page's promise settles (shell.html: Module.nextFrame,
// the display's next refresh; Module.awaitFile, a file it fetches), then goes on
// as the web runtime goes on after a timer, so the program's end is heard there too.
mergeInto(LibraryManager.library, {
    $halvoraWait__deps: ['$callUserCallback'],
    $halvoraWait: function (promise) {
        return Asyncify.handleSleep(function (wakeUp) {
            {{{ runtimeKeepalivePush() }}}
            promise.then(function () {
                {{{ runtimeKeepalivePop() }}}
                callUserCallback(wakeUp);
            });
        });
    },

    HalvoraNextFrame__deps: ['$halvoraWait'],
    HalvoraNextFrame__async: true,
    HalvoraNextFrame: function (hold) {
        return halvoraWait(Module.nextFrame(hold));
    },

    HalvoraAwaitFile__deps: ['$halvoraWait'],
    HalvoraAwaitFile__async: true,
    HalvoraAwaitFile: function (fileName) {
        return halvoraWait(Module.awaitFile(UTF8ToString(fileName)));
    },
});
