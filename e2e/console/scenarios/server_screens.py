"""The Vuriruri Server screens through the accessibility bus: each opened by
its navigation item, every control named, settings changed by name."""


def run(console):
    # Configuration: "Minimize to tray" found by its name and toggled.
    console.open("Vuriruri Server", "Configuration")
    tray = console.find("check box", "Minimize to tray")
    assert console.setting("server_config.dat", "M2Tray") == "FALSE"
    console.click(tray)
    console.wait_for_setting("server_config.dat", "M2Tray", "TRUE")
    port = console.find("spin button", "Run Server On Port")
    assert console.read_text(port) == "8080", console.read_text(port)
    assert console.find("combo box", "Start Server").name == "Manually"
    console.check_all_named()

    # Appearance: the company name typed into the edit named "Company Name".
    console.open("Vuriruri Server", "Appearance")
    name = console.find("text", "Company Name")
    console.type_text(name, "Acme Widgets")
    console.press_key("Tab")
    console.wait_for_setting("server_appearance.dat", "CompName", "Acme Widgets")
    console.check_all_named()

    # Logs: the four tabs, each kind's maximum, the keep button.
    console.open("Vuriruri Server", "Logs")
    for caption in ("Access Log", "Error Log", "Referal Log", "Web Agents Log"):
        console.find("page tab", caption)
    console.click(console.find("page tab", "Error Log"))
    max_lines = console.find("text", "Max. Lines")
    stored = console.setting("server_logs_config.dat", "log2max") or "0"
    console.wait_until(lambda: console.read_text(max_lines) == stored, f"Max. Lines to read {stored}")
    console.click(console.find("push button", "Stop Logging"))
    console.find("push button", "Start Logging")
    console.check_all_named()

    # Status: the start button by its caption, without its padding blanks.
    console.open("Vuriruri Server", "Server Status")
    console.find("push button", "Start Server")
    console.check_all_named()
