"""The Employee Directory through the accessibility bus: an employee added by
the inputs' names lands in the profile file, and the message that says so is
read and closed by its button."""

PROFILES = "Data/Profiles/DataBase/MasterUser.dat"


def run(console):
    console.open("Employee Directory", "Add Employee")
    console.check_all_named()
    for label, value in (("First Name", "Ingrid"), ("Last Name", "Halvorsen"), ("Email", "ingrid@example.com")):
        console.type_text(console.find("text", label), value)
    assert console.data_file(PROFILES).find(b"Halvorsen") < 0
    console.click(console.find("push button", "Ok"))

    message = console.window("User Added")
    assert any("Ingrid Halvorsen" in console.read_text(a) for a in console.controls(message, "label")), \
        [console.read_text(a) for a in console.controls(message, "label")]
    console.check_all_named(message)
    console.click(console.find("push button", "OK", under=message))
    console.wait_window_closed("User Added")

    stored = console.data_file(PROFILES)
    for value in ("Ingrid", "Halvorsen", "ingrid@example.com"):
        assert value.encode() in stored, f"{value} not in {PROFILES}"
    console.check_all_named()
