// The page's side of the program: the address's seed, the seed shown, and files handed
// to the browser as downloads. Linked with --js-library; the C++ declarations are in
// web/page.h.
mergeInto(LibraryManager.library, {
  // The seed ?seed=N asks for, or -1 when the address names none or a bad one.
  page_addressseed: function () {
    const text = new URLSearchParams(window.location.search).get("seed");
    return text !== null && /^[0-9]{1,10}$/.test(text) && Number(text) <= 4294967295 ? Number(text) : -1;
  },

  // Shows the seed with a link that repeats the session.
  page_showseed: function (seed) {
    const shown = document.getElementById("seed");
    if (shown) {
      shown.textContent = "seed " + (seed >>> 0);
      shown.href = "?seed=" + (seed >>> 0);
    }
  },

  // The session's address, for the calls of the page's controls and tests.
  page_holdsession: function (session) {
    Module["session"] = session;
  },

  // Says the program has ended: the canvas keeps its last frame.
  page_showended: function () {
    const shown = document.getElementById("seed");
    if (shown) shown.textContent += " - ended (reload to start again)";
  },

  // Hands the file the program wrote to the browser as a download of the same name, and
  // removes it from the page's file system.
  page_offerdownload__deps: ["$FS"],
  page_offerdownload: function (path) {
    const name = UTF8ToString(path);
    if (!FS.analyzePath(name).exists) return;
    const bytes = FS.readFile(name);
    FS.unlink(name);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
  },
});
