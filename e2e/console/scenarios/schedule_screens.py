"""The Company Schedule through the accessibility bus: a span chosen in the
day view with the keyboard, an event of the "Other" kind stored by the name
of its title input, and found in the month file with that span."""

import struct

MONTHS = "Data/Schedule/MonthlyData"
TITLE = "Quarterly stock count"


def run(console):
    import pyatspi  # bound to the console's session, so imported once it runs

    console.open("Company Schedule", "Company Schedule")
    console.find("filler", "Calendar")
    day_view = console.find("filler", "Day view")
    console.check_all_named()

    # An hour from the first slot shown: an arrow picks a quarter hour, Shift and arrows stretch it.
    console.focus(day_view)
    console.press_key("Down")
    for _ in range(3):
        console.press_key("Down", hold="Shift")
    other = console.wait_until(
        lambda: next((b for b in console.controls(role="push button")
                      if "Other" in console.names_of(b) and b.description == "Schedule"
                      and b.getState().contains(pyatspi.STATE_ENABLED)), None),
        'the "Other" event of the Schedule group to be enabled')
    console.click(other)

    title = console.find("text", "Item Name")
    console.type_text(title, TITLE)
    console.check_all_named()
    console.click(console.find("push button", "Add"))
    stored = console.wait_until(
        lambda: next((data for data in console.data_files(MONTHS).values() if TITLE.encode("cp1252") in data), None),
        f"{TITLE!r} in a month file of {MONTHS}")
    # The item's text (length first) is followed by its start and end, days as doubles: one hour apart.
    text = stored.index(b"\xa1type\xa1other\xa1title\xa1")
    length = int.from_bytes(stored[text - 4:text], "little")
    start, end = struct.unpack_from("<dd", stored, text + length)
    assert abs((end - start) * 24 - 1) < 1e-6, (start, end)
    console.wait_until(lambda: not console.showing(title), "the editor to close")
    console.check_all_named()
