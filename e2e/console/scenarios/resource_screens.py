"""Company Resources through the accessibility bus: a resource added by
name through the manager's form lands in the resource list file."""

RESOURCE_LIST = "Data/Resources/DataBase/ResourceMaster.dat"


def run(console):
    console.open("Company Resources", "Manage Resources")
    console.check_all_named()

    console.click(console.find("push button", "Resources..."))
    console.find("list", "Resources")
    console.check_all_named()

    console.click(console.find("push button", "Add Resource ..."))
    kind = console.find("combo box", "Type Of Resource")
    # A keyboard user picks the type with the arrow keys; the form proposes a name, replaced below.
    console.focus(kind)
    console.press_key("Down")
    console.wait_until(lambda: console.read_text(kind) == "Meeting Room" or kind.name == "Meeting Room",
                       "the type Meeting Room chosen")
    name = console.find("text", "Resource Name")
    console.wait_until(lambda: console.read_text(name).startswith("Meeting Room"), "the proposed name")
    console.type_text(name, "Board Room East")
    console.check_all_named()

    console.click(console.find("push button", "Add"))
    console.wait_for_data(RESOURCE_LIST, "Board Room East")
    assert b"Meeting Room" in console.data_file(RESOURCE_LIST), console.data_file(RESOURCE_LIST)
    # Back in the manager, the list shows the new resource.
    resources = console.find("list", "Resources")
    console.wait_until(lambda: any(console.read_text(i) == "Board Room East" for i in console.controls(resources)),
                       "Board Room East in the list")
    console.check_all_named()
