.pragma library

// The colour tileserver.py gives a tile, as "#rrggbb"; tag is ASCII as sent.
function colour(tag, z, x, y) {
    var t = 0
    for (var i = 0; i < tag.length; ++i)
        t += tag.charCodeAt(i)
    function hex(v) { return (v < 16 ? "0" : "") + v.toString(16) }
    return "#" + hex((t * 31 + z * 17) % 256) + hex((x * 53 + 11) % 256) + hex((y * 97 + 23) % 256)
}

// The centre of a web Mercator tile as {latitude, longitude}.
function centre(z, x, y) {
    var n = Math.pow(2, z)
    var lat = Math.atan(Math.sinh(Math.PI * (1 - 2 * (y + 0.5) / n))) * 180 / Math.PI
    return { latitude: lat, longitude: (x + 0.5) / n * 360 - 180 }
}

// The server's log text as a list of {method, target, userAgent}.
function requests(text) {
    var result = []
    var lines = text.split("\n")
    for (var i = 0; i < lines.length; ++i) {
        if (lines[i].length > 0)
            result.push(JSON.parse(lines[i]))
    }
    return result
}

// The requests whose target equals the text.
function requestsFor(text, target) {
    return requests(text).filter(function (r) { return r.target === target })
}
