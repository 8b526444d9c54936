// The image kind: a picture from a data URI, scaled to fit its frame.
"use strict";
(function () {
    var h = MERROW.helpers;
    MERROW.registerKind("image", {
        name: "Image",
        icon: h.svgIcon('<rect x="4" y="8" width="40" height="32" fill="#fff" stroke="#555" stroke-width="2"/>' +
                        '<path d="M8 36 L20 20 L28 30 L34 24 L40 36 Z" fill="#5a8"/><circle cx="33" cy="16" r="4" fill="#fc3"/>'),
        create: function (x, y) {
            return { type: "image", x: x, y: y, width: 120, height: 90, src: "" };
        },
        items: function (control) {
            return h.geometryItems(control).concat([
                { type: "section", key: "image", name: "Image" },
                { type: "image", key: "src", name: "Picture", value: control.src || "" }
            ]);
        },
        draw: function (element, control) {
            element.textContent = "";
            var src = String(control.src || "");
            // Only pictures carried in the layout itself: nothing is fetched from elsewhere.
            if (/^data:image\//i.test(src)) {
                var img = document.createElement("img");
                img.src = src;
                element.appendChild(img);
            } else {
                element.style.border = "1px dashed #555";
                element.textContent = "Image";
            }
        }
    });
})();
