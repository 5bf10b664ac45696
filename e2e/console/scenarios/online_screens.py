"""Online Resources through the accessibility bus: a folder created by the
name of its input lands in the resource tree file and shows in the tree."""

TREE = "Data/Online/StructureData/tv2.dat"
FOLDER = "Project Drawings"


def run(console):
    console.open("Online Resources", "Manage Resources")
    tree = console.find("tree", "Online Resources")
    console.check_all_named()

    console.click(console.find("push button", "New Folder"))
    console.type_text(console.find("text", "Directory Name"), FOLDER)
    console.check_all_named()
    assert FOLDER.encode() not in console.data_file(TREE)
    console.click(console.find("push button", "Create Folder"))
    console.wait_for_data(TREE, FOLDER)
    console.wait_until(lambda: any(FOLDER in console.names_of(a) for a in console.controls(tree)),
                       f"{FOLDER!r} in the tree")
    console.check_all_named()
