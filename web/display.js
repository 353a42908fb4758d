// Halvora web build - the canvas and the browser's fullscreen, for display.c.
// The page (shell.html) fits the canvas to what there is room for whenever its
// size changes, names the box that goes fullscreen (Module.fullscreenBox) and
// says when the canvas keeps its size (Module.canvasSizeFixed).
mergeInto(LibraryManager.library, {
    $halvoraFullscreen: { pending: false },

    // What GLFW's port does for a size, without its request for fullscreen when
    // the size is the screen's: the canvas takes the size, and raylib hears of it
    HalvoraSetCanvasSize__deps: ['$GLFW'],
    HalvoraSetCanvasSize: function (width, height) {
        var win = GLFW.active;
        if (Module.canvas.width === width && Module.canvas.height === height) return;
        Module.canvas.width = width;
        Module.canvas.height = height;
        win.width = width;
        win.height = height;
        if (win.windowSizeFunc) {{{ makeDynCall('viii', 'win.windowSizeFunc') }}}(win.id, width, height);
    },

    HalvoraCanvasSizeFixed: function () {
        return Module.canvasSizeFixed();
    },

    // The page's box around the canvas goes fullscreen, so the page can keep the
    // picture whole in it. Asked at once, while the key press still counts as the
    // user's wish; a refusal is caught and shows as fullscreen lost.
    HalvoraRequestFullscreen__deps: ['$halvoraFullscreen'],
    HalvoraRequestFullscreen: function () {
        var box = Module.fullscreenBox();
        halvoraFullscreen.pending = true;
        var settled = function () { halvoraFullscreen.pending = false; };
        try {
            Promise.resolve(box.requestFullscreen({ navigationUI: 'hide' })).then(settled, function (error) {
                settled();
                console.warn('Halvora: fullscreen refused: ' + error);
            });
        } catch (error) {
            settled();
            console.warn('Halvora: fullscreen refused: ' + error);
        }
    },

    HalvoraExitFullscreen__deps: ['$halvoraFullscreen'],
    HalvoraExitFullscreen: function () {
        halvoraFullscreen.pending = false;
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(function (error) {
                console.warn('Halvora: leaving fullscreen: ' + error);
            });
        }
    },

    HalvoraFullscreenLost__deps: ['$halvoraFullscreen'],
    HalvoraFullscreenLost: function () {
        return !halvoraFullscreen.pending && !document.fullscreenElement;
    },
});
