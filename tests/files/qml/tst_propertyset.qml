import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "PropertySet"

    PropertySet { id: set }
    SignalSpy { id: changes; target: set; signalName: "valueChanged" }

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
}
