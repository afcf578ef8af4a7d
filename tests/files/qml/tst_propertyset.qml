import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "PropertySet"

    PropertySet { id: set }
    SignalSpy { id: changes; target: set; signalName: "valueChanged" }
    NetworkRequest { id: request }

    function test_qmlAccess() {
        set.json = { name: "Ann", city: "Oslo" };
        compare(set.name, "Ann");
        compare(set.keys().length, 2);
        set.city = "Rome";
        compare(set.value("city", ""), "Rome");
        compare(set.replaceVariables("@NAME@ in @city@", false, ""), "Ann in Rome");
        compare(set.json.city, "Rome");
        compare(set.replaceVariables("{NAME}", true, "{key}"), "{NAME}");
        compare(set.replaceVariables("{NAME}", false, "{key}"), "Ann");
        verify(set.containsKey("name"));
        compare(set.containsValue("Ann"), ["name"]);
        set.clear();
        compare(set.name, undefined);
        compare(set.value("name", "none"), "none");
    }

    // The optional arguments may be left out, or passed as undefined, on a set and on the
    // headers of a request (a subclass) alike.
    function test_replaceVariablesDefaults_data() {
        return [
            { tag: "set, text only", target: "set", args: ["@NAME@ in @city@"], expected: "Ann in Oslo" },
            { tag: "set, ignoring case", target: "set", args: ["@NAME@ in @city@", false], expected: "Ann in Oslo" },
            { tag: "set, case sensitive", target: "set", args: ["@NAME@ in @city@", true], expected: "@NAME@ in Oslo" },
            { tag: "set, format", target: "set", args: ["{name}", false, "{key}"], expected: "Ann" },
            { tag: "set, format case sensitive", target: "set", args: ["{NAME}", true, "{key}"], expected: "{NAME}" },
            { tag: "set, empty format", target: "set", args: ["@name@", true, ""], expected: "Ann" },
            { tag: "set, undefined", target: "set", args: ["@NAME@", undefined, undefined], expected: "Ann" },
            { tag: "headers, text only", target: "headers", args: ["@NAME@ in @city@"], expected: "Ann in Oslo" },
            { tag: "headers, case sensitive", target: "headers", args: ["@NAME@ in @city@", true], expected: "@NAME@ in Oslo" },
            { tag: "headers, ignoring case", target: "headers", args: ["@NAME@ in @city@", false], expected: "Ann in Oslo" },
            { tag: "headers, format", target: "headers", args: ["{name}", false, "{key}"], expected: "Ann" },
            { tag: "headers, format case sensitive", target: "headers", args: ["{NAME}", true, "{key}"], expected: "{NAME}" },
        ];
    }

    function test_replaceVariablesDefaults(data) {
        var target = data.target === "set" ? set : request.headers;
        target.json = { name: "Ann", city: "Oslo" };
        var a = data.args;
        var result;
        if (a.length === 1)
            result = target.replaceVariables(a[0]);
        else if (a.length === 2)
            result = target.replaceVariables(a[0], a[1]);
        else
            result = target.replaceVariables(a[0], a[1], a[2]);
        compare(result, data.expected);
    }

    function test_replaceVariablesAfterClear() {
        set.json = { name: "Ann", city: "Oslo" };
        set.clear();
        compare(set.replaceVariables("{name}", false, "{key}"), "");
        compare(set.replaceVariables("@name@"), "");
    }
}
