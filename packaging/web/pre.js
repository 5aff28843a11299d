// Runs inside the game's module before the game starts: the browser's storage under the data
// folder, the trace as console lines, and sound that follows the player's touch and the tab.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
    var notice = Module["solopoolNotice"] || function (text) { console.warn(text); };

    // The store lives in /data, kept in IndexedDB. Read back before the game starts; a browser
    // that refuses (private mode, no quota) leaves it in memory for this visit.
    var storage = { refused: false, busy: false, again: false, pending: 0, held: [] };
    function refuse(error) {
        if (storage.refused) return;
        storage.refused = true;
        console.warn("storage: " + error);
        notice("storage");
    }
    ENV["XDG_DATA_HOME"] = "/data";
    FS.mkdir("/data");
    try {
        FS.mount(IDBFS, {}, "/data");
        addRunDependency("solopool-storage");
        FS.syncfs(true, function (error) {
            if (error) refuse(error);
            removeRunDependency("solopool-storage");
        });
    } catch (error) {
        refuse(error);
    }

    // Trace lines wait while a write is on its way to IndexedDB: a "saved" is printed once the
    // record would survive a reload.
    function flushHeld() {
        storage.held.forEach(function (line) { console.log("trace " + line); });
        storage.held = [];
    }
    function sync() {
        storage.busy = true;
        FS.syncfs(false, function (error) {
            storage.busy = false;
            if (error) refuse(error);
            if (storage.again && !storage.refused) {
                storage.again = false;
                sync();
                return;
            }
            storage.pending = 0;
            flushHeld();
        });
    }
    Module["solopoolKeepFiles"] = function () {
        if (storage.refused) return;
        storage.pending++;
        if (storage.busy) storage.again = true;
        else sync();
    };

    var bytes = [];
    var decoder = new TextDecoder();
    FS.createDevice("/dev", "trace", null, function (c) {
        if (c === null || c === undefined) return;
        if (c !== 10) {
            bytes.push(c);
            return;
        }
        var line = decoder.decode(new Uint8Array(bytes));
        bytes = [];
        if (storage.pending > 0) storage.held.push(line);
        else console.log("trace " + line);
    });

    // Sound: a browser starts an audio context only after a touch, and it plays on in a hidden
    // tab unless told, so it pauses there as the game does in the background.
    function audio() { return Module["SDL2"] && Module["SDL2"].audioContext; }
    function wake() {
        var context = audio();
        if (context && context.state === "suspended" && !document.hidden) context.resume();
    }
    ["touchstart", "touchend", "pointerdown", "keydown"].forEach(function (name) {
        document.addEventListener(name, wake, { capture: true, passive: true });
    });
    document.addEventListener("visibilitychange", function () {
        var context = audio();
        if (!context) return;
        if (document.hidden) context.suspend();
        else context.resume();
    });
});
