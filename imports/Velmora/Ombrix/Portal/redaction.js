.pragma library

// The name rule of the native request logging: a member that may hold a secret.
function isSecretName(name) {
    var lower = String(name).toLowerCase();
    return lower.indexOf("token") >= 0 || lower.indexOf("passw") >= 0 || lower.indexOf("pwd") >= 0
            || lower.indexOf("secret") >= 0 || lower.endsWith("key");
}

// A copy of a decoded reply without its secret members, at any depth.
function redacted(value) {
    if (Array.isArray(value))
        return value.map(redacted);
    if (value === null || typeof value !== "object")
        return value;
    var copy = {};
    for (var name in value) {
        if (!isSecretName(name))
            copy[name] = redacted(value[name]);
    }
    return copy;
}

// A reply as logged: indented by two spaces, secrets left out.
function logText(value) {
    return JSON.stringify(redacted(value), null, 2);
}
