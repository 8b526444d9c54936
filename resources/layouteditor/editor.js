// The page editor: shows one page layout of a touch-screen station, lets the user place, move and
// change its objects, and talks with the program in JSON messages over the server's WebSocket.
// Plain JavaScript, no outside library; plug-ins in lib/plugins add kinds through MERROW.registerKind.
"use strict";

var MERROW = (function () {
    var GRID = 10;
    var BLANK_BACKGROUND = "#69c";
    var MODEL_COLORS = ["#c33", "#3a3", "#36c", "#cc3", "#c6c", "#3cc", "#fff", "#888"];

    var state = {
        station: 0,
        page: 0,
        width: 800,
        height: 480,
        scale: 100,
        layout: { background: BLANK_BACKGROUND, controls: [] },
        selection: [],
        editing: false,
        grid: false,
        snap: false,
        nextButtonID: 0,
        loadSerial: 0
    };

    // ---- The WebSocket: messages wait in the outbox until it is open; it reconnects when lost.
    var socket = null;
    var outbox = [];

    function connect() {
        socket = new WebSocket("ws://" + location.host + "/");
        socket.onopen = function () {
            var waiting = outbox;
            outbox = [];
            waiting.forEach(function (text) { socket.send(text); });
        };
        socket.onmessage = function (event) {
            var message;
            try {
                message = JSON.parse(event.data);
            } catch (e) {
                return;
            }
            if (message && typeof message === "object" && typeof message.command === "string")
                receive(message);
        };
        socket.onclose = function () {
            socket = null;
            setTimeout(connect, 1000);
        };
    }

    function send(message) {
        var text = JSON.stringify(message);
        if (socket && socket.readyState === WebSocket.OPEN)
            socket.send(text);
        else
            outbox.push(text);
    }

    function touched() {
        send({ command: "touched" });
    }

    // ---- Kinds of object. Each kind gives its name, palette icon, the new object's members in file
    // order, its inspector items and how it is drawn.
    var kinds = {};
    var kindOrder = [];

    // Plug-in scripts asked for and not yet loaded or failed, and what waits for them.
    var pendingScripts = 0;
    var whenScriptsLoaded = [];

    function afterScripts(action) {
        if (pendingScripts === 0)
            action();
        else
            whenScriptsLoaded.push(action);
    }

    function scriptSettled() {
        if (--pendingScripts > 0)
            return;
        var waiting = whenScriptsLoaded;
        whenScriptsLoaded = [];
        waiting.forEach(function (action) { action(); });
    }

    function registerKind(key, kind) {
        if (!kinds[key])
            kindOrder.push(key);
        kinds[key] = kind;
    }

    function svgIcon(body) {
        var svg = '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">' + body + "</svg>";
        return "data:image/svg+xml;base64," + btoa(svg);
    }

    function number(value, fallback) {
        if (typeof value === "number" && isFinite(value))
            return value;
        if (typeof value === "string") {
            var parsed = parseFloat(value);
            if (isFinite(parsed))
                return parsed;
        }
        return fallback === undefined ? 0 : fallback;
    }

    function fontItems(control) {
        return [
            { type: "fonts", key: "font", name: "Font", value: control.font || "DejaVu Sans" },
            { type: "number", key: "fontSize", name: "Size", value: control.fontSize },
            { type: "boolean", key: "bold", name: "Bold", value: !!control.bold },
            { type: "boolean", key: "italic", name: "Italic", value: !!control.italic },
            { type: "color", key: "textColor", name: "Text", value: control.textColor || "#000" }
        ];
    }

    function geometryItems(control) {
        return [
            { type: "section", key: "position", name: "Position" },
            { type: "number", key: "x", name: "X", value: control.x },
            { type: "number", key: "y", name: "Y", value: control.y },
            { type: "number", key: "width", name: "Width", value: control.width },
            { type: "number", key: "height", name: "Height", value: control.height }
        ];
    }

    function applyFont(element, control) {
        element.style.fontFamily = '"' + (control.font || "DejaVu Sans") + '", sans-serif';
        element.style.fontSize = number(control.fontSize, 16) + "px";
        element.style.fontWeight = control.bold ? "bold" : "normal";
        element.style.fontStyle = control.italic ? "italic" : "normal";
        element.style.color = control.textColor || "#000";
    }

    var ALIGNMENTS = ["Left", "Center", "Right"];

    registerKind("button", {
        name: "Button",
        icon: svgIcon('<rect x="4" y="14" width="40" height="20" rx="6" fill="#4a8" stroke="#244" stroke-width="2"/>'),
        create: function (x, y) {
            return { type: "button", x: x, y: y, width: 120, height: 60, buttonID: 0, text: "Button",
                     color: "#4a8", borderColor: "#244", borderWidth: 2, radius: 8,
                     font: "DejaVu Sans", fontSize: 16, bold: false, italic: false, textColor: "#fff" };
        },
        items: function (control) {
            return geometryItems(control).concat([
                { type: "section", key: "button", name: "Button" },
                { type: "number", key: "buttonID", name: "Button", value: control.buttonID },
                { type: "text", key: "text", name: "Text", value: control.text || "" },
                { type: "color", key: "color", name: "Fill", value: control.color || "#4a8" },
                { type: "color", key: "borderColor", name: "Border", value: control.borderColor || "#000" },
                { type: "number", key: "borderWidth", name: "Width", value: control.borderWidth },
                { type: "number", key: "radius", name: "Radius", value: control.radius },
                { type: "section", key: "text", name: "Text" }
            ], fontItems(control));
        },
        draw: function (element, control) {
            element.textContent = control.text || "";
            element.style.background = control.color || "#4a8";
            element.style.border = number(control.borderWidth) + "px solid " + (control.borderColor || "#000");
            element.style.borderRadius = number(control.radius) + "px";
            applyFont(element, control);
        }
    });

    registerKind("label", {
        name: "Label",
        icon: svgIcon('<text x="24" y="32" font-size="24" text-anchor="middle" font-family="DejaVu Sans" fill="#222">Aa</text>'),
        create: function (x, y) {
            return { type: "label", x: x, y: y, width: 160, height: 30, text: "Label", align: 1,
                     font: "DejaVu Sans", fontSize: 16, bold: false, italic: false, textColor: "#000" };
        },
        items: function (control) {
            return geometryItems(control).concat([
                { type: "section", key: "label", name: "Label" },
                { type: "multiline", key: "text", name: "Text", value: control.text || "" },
                { type: "menu", key: "align", name: "Align", value: number(control.align, 1), menu_values: ALIGNMENTS }
            ], fontItems(control));
        },
        draw: function (element, control) {
            element.textContent = control.text || "";
            element.style.justifyContent = ["flex-start", "center", "flex-end"][number(control.align, 1)] || "center";
            element.style.textAlign = ["left", "center", "right"][number(control.align, 1)] || "center";
            applyFont(element, control);
        }
    });

    function drawModel(element, control) {
        element.textContent = "";
        element.style.background = "#333";
        element.style.borderRadius = "12px";
        var count = Math.max(0, Math.min(32, Math.floor(number(control.numButtons))));
        var color = MODEL_COLORS[Math.floor(number(control.stationColor)) % MODEL_COLORS.length] || "#888";
        var size = Math.min(number(control.width) - 16, 40);
        var step = count > 0 ? (number(control.height) - 16) / count : 0;
        for (var i = 0; i < count; i++) {
            var dot = document.createElement("div");
            dot.className = "model-button";
            dot.style.width = dot.style.height = Math.max(4, Math.min(size, step - 4)) + "px";
            dot.style.left = (number(control.width) - Math.min(size, step - 4)) / 2 + "px";
            dot.style.top = 8 + i * step + "px";
            dot.style.background = color;
            element.appendChild(dot);
        }
    }

    function modelKind(type, name) {
        return {
            name: name,
            icon: svgIcon('<rect x="14" y="4" width="20" height="40" rx="4" fill="#333"/><circle cx="24" cy="14" r="4" fill="#c33"/><circle cx="24" cy="26" r="4" fill="#c33"/>'),
            create: function (x, y) {
                return { x: x, y: y, type: type, width: 196, height: 324, numButtons: 6, stationColor: 0,
                         stationNumber: 1, svg_id: "BrevantStudioSvg1" };
            },
            items: function (control) {
                return geometryItems(control).concat([
                    { type: "section", key: "model", name: name },
                    { type: "number", key: "numButtons", name: "Buttons", value: control.numButtons },
                    { type: "number", key: "stationColor", name: "Colour", value: control.stationColor }
                ]);
            },
            draw: drawModel
        };
    }
    registerKind("qvMarlowen", modelKind("qvMarlowen", "Marlowen"));
    registerKind("qvTavel", modelKind("qvTavel", "Tavel"));

    function kindOf(control) {
        var type = String(control.type || "");
        for (var key in kinds)
            if (key.toLowerCase() === type.toLowerCase())
                return kinds[key];
        // An unknown kind is still drawn and kept, so a layout from elsewhere loses nothing.
        return {
            name: type || "?",
            items: function (c) { return geometryItems(c); },
            draw: function (element) { element.textContent = type; element.style.border = "1px dashed #000"; }
        };
    }

    // ---- Drawing.
    var pageElement, controlsElement;

    function scaleFactor() {
        if (state.scale === 4) {
            var workspace = document.getElementById("workspace");
            var fit = Math.min((workspace.clientWidth - 32) / state.width, (workspace.clientHeight - 32) / state.height);
            return fit > 0 ? fit : 1;
        }
        return state.scale > 0 ? state.scale / 100 : 1;
    }

    function render() {
        if (!pageElement)
            return;
        pageElement.style.width = state.width + "px";
        pageElement.style.height = state.height + "px";
        pageElement.style.transform = "scale(" + scaleFactor() + ")";
        pageElement.style.background = state.layout.background || BLANK_BACKGROUND;
        pageElement.classList.toggle("grid", state.grid);
        document.body.classList.toggle("edit", state.editing);
        controlsElement.textContent = "";
        state.layout.controls.forEach(function (control, index) {
            var element = document.createElement("div");
            element.className = "control";
            element.dataset.index = index;
            element.style.left = number(control.x) + "px";
            element.style.top = number(control.y) + "px";
            element.style.width = number(control.width) + "px";
            element.style.height = number(control.height) + "px";
            kindOf(control).draw(element, control);
            if (state.selection.indexOf(control) >= 0) {
                element.classList.add("selected");
                if (state.editing && state.selection.length === 1) {
                    var handle = document.createElement("div");
                    handle.className = "handle";
                    element.appendChild(handle);
                }
            }
            controlsElement.appendChild(element);
        });
    }

    // ---- Selection and the inspector.
    function inspect() {
        var properties;
        if (state.selection.length === 0) {
            properties = [
                { type: "section", key: "page", name: "Page " + state.page },
                { type: "color", key: "background", name: "Background", value: state.layout.background || BLANK_BACKGROUND }
            ];
        } else {
            properties = kindOf(state.selection[0]).items(state.selection[0]);
        }
        send({ command: "inspect", properties: properties });
    }

    function select(controls) {
        state.selection = controls;
        render();
        inspect();
    }

    function snapped(value) {
        return state.snap ? Math.round(value / GRID) * GRID : Math.round(value);
    }

    function pagePoint(event) {
        var rect = pageElement.getBoundingClientRect();
        var s = scaleFactor();
        return { x: (event.clientX - rect.left) / s, y: (event.clientY - rect.top) / s };
    }

    // ---- Changes.
    function valueChange(key, type, value) {
        if (typeof key !== "string")
            return;
        var targets = state.selection.length ? state.selection : null;
        if (!targets) {
            if (key === "background")
                state.layout.background = String(value);
            render();
            return;
        }
        targets.forEach(function (control) {
            var numeric = type === "number" || type === "menu" || typeof control[key] === "number";
            if (type === "boolean")
                control[key] = value === true || value === "true";
            else if (numeric && key !== "text")
                control[key] = number(value, control[key]);
            else
                control[key] = value === null || value === undefined ? "" : String(value);
        });
        // The program marks the page changed itself when it sends an edit.
        render();
    }

    function removeSelection() {
        if (!state.selection.length)
            return;
        state.selection.forEach(function (control) {
            var index = state.layout.controls.indexOf(control);
            if (index >= 0)
                state.layout.controls.splice(index, 1);
            if (control.type === "button" && number(control.buttonID) > 0)
                send({ command: "delete_button_resource", buttonID: number(control.buttonID) });
        });
        select([]);
        touched();
    }

    // New buttons take the program's next number, which the program then moves on.
    function numberNewButton(control) {
        if (control.type !== "button")
            return;
        state.nextButtonID = Math.max(1, state.nextButtonID);
        control.buttonID = state.nextButtonID;
        state.nextButtonID += 1;
        send({ command: "create_button_resource", buttonID: control.buttonID });
    }

    function addControl(key, x, y) {
        var kind = null;
        for (var k in kinds)
            if (k.toLowerCase() === String(key).trim().toLowerCase())
                kind = kinds[k];
        if (!kind || !kind.create)
            return null;
        var control = kind.create(snapped(x), snapped(y));
        numberNewButton(control);
        state.layout.controls.push(control);
        select([control]);
        touched();
        return control;
    }

    function align(how) {
        if (!state.selection.length)
            return;
        var first = state.selection[0];
        var solo = state.selection.length === 1;
        var left = solo ? 0 : number(first.x), top = solo ? 0 : number(first.y);
        var right = solo ? state.width : left + number(first.width);
        var bottom = solo ? state.height : top + number(first.height);
        state.selection.forEach(function (c) {
            if (how === "alignleft") c.x = left;
            if (how === "alignright") c.x = right - number(c.width);
            if (how === "aligncenter") c.x = Math.round((left + right - number(c.width)) / 2);
            if (how === "aligntop") c.y = top;
            if (how === "alignbottom") c.y = bottom - number(c.height);
            if (how === "alignmiddle") c.y = Math.round((top + bottom - number(c.height)) / 2);
        });
        render();
        inspect();
        touched();
    }

    function reorder(how) {
        if (!state.selection.length)
            return;
        var list = state.layout.controls;
        var chosen = list.filter(function (c) { return state.selection.indexOf(c) >= 0; });
        var others = list.filter(function (c) { return state.selection.indexOf(c) < 0; });
        if (how === "toback") {
            state.layout.controls = chosen.concat(others);
        } else if (how === "tofront") {
            state.layout.controls = others.concat(chosen);
        } else {
            var step = how === "onefront" ? 1 : -1;
            var order = step > 0 ? list.slice().reverse() : list.slice();
            order.forEach(function (c) {
                if (state.selection.indexOf(c) < 0)
                    return;
                var i = list.indexOf(c), j = i + step;
                if (j >= 0 && j < list.length && state.selection.indexOf(list[j]) < 0) {
                    list[i] = list[j];
                    list[j] = c;
                }
            });
        }
        render();
        touched();
    }

    // ---- The layout file: the background and the controls, members in a fixed order.
    function layoutText() {
        return JSON.stringify({ background: state.layout.background || BLANK_BACKGROUND,
                                controls: state.layout.controls }, null, 1) + "\n";
    }

    function readLayout(text) {
        var parsed = null;
        try {
            parsed = text.trim() ? JSON.parse(text) : null;
        } catch (e) {
            parsed = null;
        }
        if (!parsed || typeof parsed !== "object" || Array.isArray(parsed))
            return { background: BLANK_BACKGROUND, controls: [] };
        if (!Array.isArray(parsed.controls))
            parsed.controls = [];
        parsed.controls = parsed.controls.filter(function (c) { return c && typeof c === "object"; });
        if (typeof parsed.background !== "string")
            parsed.background = BLANK_BACKGROUND;
        return parsed;
    }

    // The program holds the user's clicks until the first page is on the screen: the second
    // animation frame after drawing it comes once that frame has been shown.
    var firstFrameAnnounced = false;

    function announceFirstFrame() {
        if (firstFrameAnnounced)
            return;
        firstFrameAnnounced = true;
        requestAnimationFrame(function () {
            requestAnimationFrame(function () { send({ command: "first_frame" }); });
        });
    }

    function loadEditPage(station, page, width, height, scale) {
        state.station = Math.floor(number(station));
        state.page = Math.floor(number(page));
        state.width = Math.max(1, Math.floor(number(width, 800)));
        state.height = Math.max(1, Math.floor(number(height, 480)));
        state.scale = Math.floor(number(scale, 100));
        state.selection = [];
        var serial = ++state.loadSerial;
        var request = new XMLHttpRequest();
        request.open("GET", "/" + state.page + ".layout");
        request.onloadend = function () {
            if (serial !== state.loadSerial)
                return; // a later page was asked for meanwhile
            state.layout = readLayout(request.status === 200 ? request.responseText : "");
            render();
            send({ command: "objects_loaded", value: state.layout.controls.length });
            announceFirstFrame();
        };
        request.send();
    }

    // ---- Copy and paste through the program's clipboard.
    function copyText() {
        return JSON.stringify({ srcStationID: state.station, srcPageID: state.page,
                                controls: state.selection.map(function (c) { return JSON.parse(JSON.stringify(c)); }) });
    }

    function pasteData(data, origin) {
        var parsed;
        try {
            parsed = JSON.parse(String(data));
        } catch (e) {
            return;
        }
        if (!parsed || !Array.isArray(parsed.controls))
            return;
        var offset = Number(origin) === 1 ? GRID : 0;
        var added = [];
        parsed.controls.forEach(function (c) {
            if (!c || typeof c !== "object")
                return;
            c.x = number(c.x) + offset;
            c.y = number(c.y) + offset;
            numberNewButton(c);
            state.layout.controls.push(c);
            added.push(c);
        });
        if (added.length) {
            select(added);
            touched();
        }
    }

    // ---- The program's commands.
    function receive(message) {
        var command = message.command.toLowerCase();
        switch (command) {
        case "ping":
            break;
        case "edit":
            state.editing = true;
            if (message.nextButtonID !== undefined)
                state.nextButtonID = Math.floor(number(message.nextButtonID));
            render();
            break;
        case "run":
            state.editing = false;
            render();
            break;
        case "gridon": state.grid = true; render(); break;
        case "gridoff": state.grid = false; render(); break;
        case "snapon": state.snap = true; break;
        case "snapoff": state.snap = false; break;
        case "delete": removeSelection(); break;
        case "alignleft": case "alignright": case "aligncenter":
        case "aligntop": case "alignbottom": case "alignmiddle":
            align(command);
            break;
        case "toback": case "tofront": case "oneback": case "onefront":
            reorder(command);
            break;
        case "query":
            if (String(message.type).toLowerCase() === "available_controls") {
                // Plug-ins still loading add kinds: the palette waits for them.
                afterScripts(function () {
                    var data = {};
                    kindOrder.forEach(function (key) {
                        if (kinds[key].create)
                            data[key] = { name: kinds[key].name, icon: kinds[key].icon || "" };
                    });
                    send({ command: "query_response", data: data });
                });
            }
            break;
        case "save":
            send({ command: "save_layout", data: layoutText() });
            break;
        case "valuechange":
            valueChange(message.key, String(message.type || ""), message.value);
            break;
        case "nextbuttonid":
            state.nextButtonID = Math.floor(number(message.value));
            break;
        case "paste_data":
            pasteData(message.data, message.origin);
            break;
        }
    }

    // The size of the view as the last resize told it.
    var viewport = { width: window.innerWidth, height: window.innerHeight, resizes: 0 };

    // ---- The user's hands.
    var drag = null;

    function controlAt(target) {
        var element = target.closest ? target.closest(".control") : null;
        return element ? state.layout.controls[Number(element.dataset.index)] : null;
    }

    function mouseDown(event) {
        if (event.button !== 0)
            return;
        var control = controlAt(event.target);
        if (!control) {
            if (pageElement.contains(event.target) || event.target.id === "workspace")
                select([]);
            return;
        }
        if (event.shiftKey) {
            var i = state.selection.indexOf(control);
            select(i >= 0 ? state.selection.filter(function (c) { return c !== control; })
                          : state.selection.concat([control]));
        } else if (state.selection.indexOf(control) < 0) {
            select([control]);
        }
        if (state.editing) {
            var start = pagePoint(event);
            drag = { start: start, resize: event.target.classList.contains("handle"), moved: false,
                     origins: state.selection.map(function (c) {
                         return { c: c, x: number(c.x), y: number(c.y), w: number(c.width), h: number(c.height) };
                     }) };
            event.preventDefault();
        }
    }

    function mouseMove(event) {
        if (!drag)
            return;
        var p = pagePoint(event);
        var dx = p.x - drag.start.x, dy = p.y - drag.start.y;
        if (!drag.moved && Math.abs(dx) < 2 && Math.abs(dy) < 2)
            return;
        drag.moved = true;
        drag.origins.forEach(function (o) {
            if (drag.resize) {
                o.c.width = Math.max(4, snapped(o.w + dx));
                o.c.height = Math.max(4, snapped(o.h + dy));
            } else {
                o.c.x = snapped(o.x + dx);
                o.c.y = snapped(o.y + dy);
            }
        });
        render();
    }

    function mouseUp() {
        if (drag && drag.moved) {
            inspect();
            touched();
        }
        drag = null;
    }

    function doubleClick(event) {
        var control = controlAt(event.target);
        if (control && control.type === "button" && number(control.buttonID) > 0)
            send({ command: "link_to_button_resource", buttonID: number(control.buttonID) });
    }

    function typing(target) {
        return target && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName));
    }

    function keyDown(event) {
        if (typing(event.target) || !state.editing)
            return;
        var step = event.shiftKey ? GRID : 1;
        var moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
        if (moves[event.key] && state.selection.length) {
            state.selection.forEach(function (c) {
                c.x = number(c.x) + moves[event.key][0];
                c.y = number(c.y) + moves[event.key][1];
            });
            render();
            inspect();
            touched();
            event.preventDefault();
        }
    }

    function start() {
        pageElement = document.getElementById("page");
        controlsElement = document.getElementById("controls");
        document.addEventListener("mousedown", mouseDown);
        document.addEventListener("mousemove", mouseMove);
        document.addEventListener("mouseup", mouseUp);
        document.addEventListener("dblclick", doubleClick);
        document.addEventListener("keydown", keyDown);
        // Copy, cut and paste come from the keyboard or the program's Edit menu alike.
        document.addEventListener("copy", function (event) {
            if (typing(event.target) || !state.selection.length)
                return;
            send({ command: "copy_data", value: copyText() });
            event.preventDefault();
        });
        document.addEventListener("cut", function (event) {
            if (typing(event.target) || !state.selection.length)
                return;
            send({ command: "copy_data", value: copyText() });
            removeSelection();
            event.preventDefault();
        });
        document.addEventListener("paste", function (event) {
            if (typing(event.target))
                return;
            send({ command: "paste" });
            event.preventDefault();
        });
        // A palette tile dropped on the page carries its kind's key as plain text.
        document.addEventListener("dragover", function (event) { event.preventDefault(); });
        document.addEventListener("drop", function (event) {
            event.preventDefault();
            var key = event.dataTransfer ? event.dataTransfer.getData("text/plain") : "";
            var p = pagePoint(event);
            addControl(key, p.x, p.y);
        });
        window.addEventListener("resize", function () {
            viewport.width = window.innerWidth;
            viewport.height = window.innerHeight;
            ++viewport.resizes;
            if (state.scale === 4)
                render();
        });
        render();
        connect();
    }

    if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", start);
    else
        start();

    return {
        // Plug-in scripts, loaded in order; empty texts are passed over.
        loadResources: function () {
            Array.prototype.forEach.call(arguments, function (path) {
                if (!path)
                    return;
                var script = document.createElement("script");
                ++pendingScripts;
                script.onload = scriptSettled;
                script.onerror = scriptSettled;
                script.src = path;
                script.async = false;
                document.head.appendChild(script);
            });
        },
        loadEditPage: loadEditPage,
        setScaleMode: function (scale) {
            state.scale = Math.floor(number(scale, 100));
            render();
        },
        registerKind: function (key, kind) {
            registerKind(key, kind);
            render();
        },
        // For the program's tests: what the editor holds, and a drop without a mouse.
        state: state,
        viewport: viewport,
        drop: addControl,
        layoutText: layoutText,
        helpers: { svgIcon: svgIcon, number: number, geometryItems: geometryItems, fontItems: fontItems,
                   applyFont: applyFont }
    };
})();
