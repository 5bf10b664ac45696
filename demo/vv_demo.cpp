// vv_demo ROOT [PROFILES]: fills an installed root with demo content, written through
// the system's own stores: the company's name, logo and welcome text, twenty
// employee profiles with photographs, skills and custom fields, a month of
// events of every type, six resources with bookings (one of them booked right
// now) and an online tree of folders, links and files. Content already there
// is added to, never removed; run it on a fresh install. PROFILES (default
// 20) asks for more profiles, for tests that page through search results.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "demo/demo_pictures.h"
#include "directory/profile_database.h"
#include "foundation/date_time.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "online/online_tree.h"
#include "platform/paths.h"
#include "resources/resource_store.h"
#include "schedule/schedule_data.h"

using namespace vv;

namespace {

// Every store and settings path in this program is opened with this one base.
constexpr Base kBase = Base::Console;

void write_bytes(const std::string &system_path, const std::string &bytes) {
    platform::write_file_atomic(system_path, bytes);
}

// ---- company ----

void seed_company() {
    // The setting keeps the backslash form; native_path is applied only to write the file itself.
    const std::string logo = "Data\\Server\\SvrRoot\\Images\\CompanyLogo\\DemoLogo.GIF";
    demo::write_logo(platform::native_path(logo));
    // select_settings_file decides which file the following write_setting calls change, so the
    // order matters: the four company settings go to the appearance file and the welcome text to
    // the server configuration.
    select_settings_file(platform::native_path(settings_path(kBase, kServerAppearanceFile)));
    write_setting("CompName", "Larkspur Instruments");
    write_setting("CompWebsite", "http://localhost/");
    write_setting("CompLogo", logo);
    write_setting("ScaleLogo", "TRUE");
    select_settings_file(platform::native_path(settings_path(kBase, kServerConfigFile)));
    write_setting("WMessage", url_encode_field("Welcome to the Larkspur Instruments intranet! "
                                               "The spring product launch is on the schedule."));
}

// ---- directory ----

struct Person {
    // Plain pointers into string literals, so a Person can be copied cheaply and its first name
    // replaced per profile.
    const char *first, *last, *title, *sex, *position, *city, *state;
    std::vector<std::string> skills;
};

// Makes `count` profiles from the twenty people below, cycling through them, and writes each with
// a new portrait.
void seed_directory(std::size_t count) {
    const std::vector<Person> people = {
        {"Amelia",
         "Hart",
         "Ms.",
         "Female",
         "Managing Director",
         "Leeds",
         "West Yorkshire",
         {"Management", "Negotiation"}},
        {"Bruno",
         "Castell",
         "Mr.",
         "Male",
         "Head of Engineering",
         "Leeds",
         "West Yorkshire",
         {"C++", "Electronics", "Management"}},
        {"Chiara",
         "Lund",
         "Dr.",
         "Female",
         "Senior Physicist",
         "York",
         "North Yorkshire",
         {"Optics", "Mathematics"}},
        {"Dmitri",
         "Orlov",
         "Mr.",
         "Male",
         "Firmware Engineer",
         "Leeds",
         "West Yorkshire",
         {"C++", "Electronics"}},
        {"Esther",
         "Nakamura",
         "Ms.",
         "Female",
         "Product Manager",
         "Harrogate",
         "North Yorkshire",
         {"Marketing", "Negotiation"}},
        {"Farid",
         "Haddad",
         "Mr.",
         "Male",
         "Sales Executive",
         "Bradford",
         "West Yorkshire",
         {"Sales", "French", "Arabic"}},
        {"Greta",
         "Sommer",
         "Ms.",
         "Female",
         "Accountant",
         "Leeds",
         "West Yorkshire",
         {"Accounting", "German"}},
        {"Hugo",
         "Brennan",
         "Mr.",
         "Male",
         "Test Technician",
         "Wakefield",
         "West Yorkshire",
         {"Electronics", "Soldering"}},
        {"Ines",
         "Carvalho",
         "Ms.",
         "Female",
         "Optical Designer",
         "York",
         "North Yorkshire",
         {"Optics", "Portuguese"}},
        {"Jonah",
         "Whitfield",
         "Mr.",
         "Male",
         "IT Administrator",
         "Leeds",
         "West Yorkshire",
         {"Networks", "Linux"}},
        {"Kavya",
         "Raman",
         "Dr.",
         "Female",
         "Data Scientist",
         "Sheffield",
         "South Yorkshire",
         {"Mathematics", "Statistics"}},
        {"Lars",
         "Eriksen",
         "Mr.",
         "Male",
         "Mechanical Engineer",
         "Leeds",
         "West Yorkshire",
         {"CAD", "Machining"}},
        {"Mona",
         "Fischer",
         "Ms.",
         "Female",
         "Office Manager",
         "Leeds",
         "West Yorkshire",
         {"Organisation", "German"}},
        {"Nikolai",
         "Petrov",
         "Mr.",
         "Male",
         "Production Lead",
         "Wakefield",
         "West Yorkshire",
         {"Machining", "Management"}},
        {"Olive",
         "Mensah",
         "Ms.",
         "Female",
         "Marketing Specialist",
         "Leeds",
         "West Yorkshire",
         {"Marketing", "Design"}},
        {"Pablo",
         "Ruiz",
         "Mr.",
         "Male",
         "Support Engineer",
         "Bradford",
         "West Yorkshire",
         {"Spanish", "Linux"}},
        {"Quinn", "Adair", "Mx.", "", "Technical Writer", "York", "North Yorkshire", {"Writing", "Design"}},
        {"Rosa",
         "Albers",
         "Ms.",
         "Female",
         "Purchasing Officer",
         "Leeds",
         "West Yorkshire",
         {"Negotiation", "Dutch"}},
        {"Samir",
         "Khan",
         "Mr.",
         "Male",
         "Electronics Engineer",
         "Sheffield",
         "South Yorkshire",
         {"Electronics", "CAD"}},
        {"Tessa",
         "Moreau",
         "Ms.",
         "Female",
         "Receptionist",
         "Leeds",
         "West Yorkshire",
         {"French", "Organisation"}},
    };
    // Holds the paths of the directory's files, including the configuration file selected below.
    const auto files = directory::DirectoryFiles::at(kBase);
    const char *skill_notes[][2] = {
        {"C++", "Modern C++ for instrument firmware and desktop tools"},
        {"Electronics", "Analogue and digital circuit design\r\nBoard bring-up"},
        {"Optics", "Lens design and alignment"},
        {"Management", "Leading teams and budgets"},
        {"Mathematics", "Numerical methods"},
    };
    // Each row is a skill name and its note; a note may hold a CRLF line break.
    for (const auto &note : skill_notes)
        directory::store_skill(files, note[0], note[1]);
    // The custom fields are shown on the site once switched on, as the
    // console's directory settings do.
    select_settings_file(platform::native_path(files.config));
    // The names switched on here are the same ones used as custom_names in each profile below.
    for (const char *field : {"Desk", "Team", "First Aider"})
        write_setting(field, "TRUE");
    const char *desks[] = {"1A", "1B", "2A", "2B", "3C"};
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, so replacing the first name affects only this profile.
        Person who = people[i % people.size()];
        // Beyond the first twenty: the same people again, numbered.
        const std::string numbered = std::string(who.first) + std::to_string(i / people.size() + 1);
        // For example i = 20 gives the first person's first name with 2 appended and i = 40 adds
        // 3; `numbered` lives until the end of the iteration, which covers every use of who.first.
        if (i >= people.size())
            who.first = numbered.c_str();
        directory::Profile p;
        p.first_name = who.first;
        p.last_name = who.last;
        p.title = who.title;
        p.sex = who.sex;
        p.company = "Larkspur Instruments";
        p.position = who.position;
        p.job_description = std::string("Works as ") + who.position + " at the Leeds office.\r\nJoined in " +
                            std::to_string(2012 + static_cast<int>(i % 11)) + ".";
        // Profile 0 reports to nobody, profiles 1 to 4 to the first person and all later ones to
        // the second.
        p.reports_to = i == 0 ? "" : i < 5 ? "Amelia Hart" : "Bruno Castell";
        p.address = std::to_string(10 + i) + " Meadow Lane\r\nFlat " + std::to_string(1 + i % 4);
        p.city = who.city;
        p.state = who.state;
        p.country = "United Kingdom";
        // For i = 10: 1 + 10 % 9 = 2 and 2 + 10 % 7 = 5, giving "LS2 5QT".
        p.zip_code = "LS" + std::to_string(1 + i % 9) + " " + std::to_string(2 + i % 7) + "QT";
        p.work_phone.code = 5;
        p.work_phone.parts[4] = "0113 496 0" + std::to_string(100 + i);
        // Only every third profile (i = 0, 3, 6, ...) gets a mobile number.
        if (i % 3 == 0) {
            p.cell_phone.code = 5;
            p.cell_phone.parts[4] = "07700 900" + std::to_string(100 + i);
        }
        std::string mail_name = std::string(who.first) + "." + who.last;
        // The address is lower-cased byte by byte; the unsigned char cast keeps std::tolower
        // defined for any byte.
        for (char &c : mail_name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        p.email = mail_name + "@larkspur.example";
        p.web_site = i % 4 == 0 ? "http://localhost/" : "";
        // i * 7 % 28 + 1 stays within 1..28, a day every month has; i = 5 gives 35 % 28 + 1 = 8.
        p.birth_day = 1 + static_cast<int>(i * 7 % 28);
        p.birth_month = static_cast<int>(i % 12);
        p.birth_year = 1970 + static_cast<int>(i);
        directory::set_skills(p, who.skills);
        p.custom_names[0] = "Desk";
        p.custom_values[0] = desks[i % 5];
        p.custom_names[1] = "Team";
        // The first five are in Leadership; after that odd indices go to Engineering and even ones
        // to Operations.
        p.custom_values[1] = i < 5 ? "Leadership" : i % 2 ? "Engineering" : "Operations";
        // Marks i = 2, 7, 12, ... as first aiders.
        if (i % 5 == 2) {
            p.custom_names[2] = "First Aider";
            p.custom_values[2] = "Yes";
        }
        // The portrait is written under the generated name before the profile that refers to it is
        // appended.
        const std::string photo = directory::next_photo_name(files) + ".GIF";
        demo::write_portrait(platform::native_path(photo), static_cast<int>(i));
        p.photograph = photo;
        directory::append_profile(files, p);
    }
}

// ---- schedule ----

DateTime at(int y, int m, int d, int h = 0, int mi = 0) {
    // Seconds and the last field are always zero.
    return DateTime::from_fields({y, m, d, h, mi, 0, 0});
}

void seed_schedule(int y, int m) {
    using schedule::event_text;
    // Used to keep all-day events inside the month.
    const int last = days_in_month_of(y, m);
    // The end is the start plus a fraction of a day: 90 minutes adds 90 / 1440 = 0.0625 days.
    auto timed = [&](int d, int h, int mi, int minutes, const std::string &text) {
        const DateTime start = at(y, m, d, h, mi);
        schedule::append_event(kBase, text, schedule::kTimedEvent, start,
                               DateTime{start.days + minutes / 1440.0});
    };
    auto all_day = [&](int d, const std::string &text) {
        // Starts at midnight of day d and ends at 02:00 the same day.
        schedule::append_event(kBase, text, schedule::kAllDayEvent, at(y, m, d), at(y, m, d, 2));
    };
    timed(2, 9, 30, 60,
          event_text("meeting", {{"meetingtype", "General Meeting"},
                                 {"with", "All staff"},
                                 {"location", "Board Room"},
                                 {"notes", "Monthly round-up"}}));
    timed(5, 14, 0, 90,
          event_text("meeting", {{"meetingtype", "Sales Meeting"},
                                 {"with", "Northern distributors"},
                                 {"location", "Meeting Room 2"},
                                 {"notes", "Bring the price lists"}}));
    timed(9, 10, 0, 45,
          event_text("meeting", {{"meetingtype", "Face To Face"},
                                 {"with", "Esther Nakamura"},
                                 {"location", "Office 3"},
                                 {"notes", ""}}));
    timed(12, 11, 15, 60, event_text("other", {{"title", "Fire drill"}, {"notes", "Meet at the car park"}}));
    timed(16, 9, 0, 240,
          event_text("meeting", {{"meetingtype", "Training"},
                                 {"with", "New starters"},
                                 {"location", "Training Room"},
                                 {"notes", "Safety and tools"}}));
    timed(16, 15, 0, 30,
          event_text("other", {{"title", "Server maintenance"}, {"notes", "Intranet offline briefly"}}));
    timed(21, 13, 0, 120,
          event_text("meeting", {{"meetingtype", "Board Meeting"},
                                 {"with", "Directors"},
                                 {"location", "Board Room"},
                                 {"notes", "Quarterly figures"}}));
    timed(26, 16, 30, 60, event_text("other", {{"title", "Book club"}, {"notes", "Chapter 4 to 6"}}));
    all_day(7, event_text("party", {{"partytype", "Birthday Party"},
                                    {"time", "4pm"},
                                    {"location", "Kitchen"},
                                    {"notes", "Cake for Greta"}}));
    // Falls on the 27th, or on the last day if the month were shorter.
    all_day(last > 27 ? 27 : last, event_text("party", {{"partytype", "Office Party"},
                                                        {"time", "6pm"},
                                                        {"location", "The Old Mill"},
                                                        {"notes", "Partners welcome"}}));
    all_day(14, event_text("prelease",
                           {{"product", "Spectra 5"}, {"version", "5.0"}, {"notes", "Spring launch"}}));
    all_day(23, event_text("prelease",
                           {{"product", "LabLink"}, {"version", "2.1"}, {"notes", "Service release"}}));
    all_day(15, event_text("payday", {{"instructions", "Paid into your bank account"}, {"notes", ""}}));
    // The second payday is always the month's last day, whatever its length.
    all_day(last, event_text("payday",
                             {{"instructions", "Paid into your bank account"}, {"notes", "Expenses too"}}));
    all_day(19, event_text("holiday", {{"holidayname", "Founders' Day"}, {"notes", "Office closed"}}));
    all_day(9, event_text("other", {{"title", "Stock take"}, {"notes", "Warehouse closed all day"}}));
}

// ---- resources ----

void seed_resources(int y, int m, DateTime now) {
    const resources::ResourceStore store(kBase);
    // Type, name, description and the installed web picture that fits.
    const char *list[][4] = {
        {"Meeting Room", "Board Room", "Twelve seats, projector and telephone conference unit.", "0"},
        {"Meeting Room", "Meeting Room 2", "Six seats and a whiteboard.", "0"},
        {"Car", "Pool Car", "Estate car, parked in bay 4. Keys at reception.", "3"},
        {"Projector", "Portable Projector", "With HDMI and VGA cables.", "1"},
        {"Equipment", "Spectrum Analyser", "For the test lab; handle with care.", "4"},
        {"Room", "Training Room", "Twenty seats, ten workstations.", "5"},
    };
    for (const auto &r : list) {
        resources::Resource res;
        res.type = r[0];
        res.name = r[1];
        res.description = r[2];
        res.web_picture = std::string("Data\\Server\\SvrRoot\\Images\\Resources\\system") + r[3] + ".gif";
        store.save_resource(res);
    }
    const char *people[] = {"Amelia Hart", "Bruno Castell", "Esther Nakamura", "Farid Haddad",
                            "Hugo Brennan"};
    const int last = days_in_month_of(y, m);
    int n = 0;
    // n counts bookings over all resources. The step uses n before it is incremented, so gaps
    // vary: the first resource gets day 2 (n = 0), then day 6 (n = 1), then day 11. The start hour
    // is 9 + n % 6 and a booking lasts 1 + n % 3 hours; odd n carries a note.
    for (const auto &r : list)
        for (int d = 2 + n % 3; d <= last; d += 4 + n % 3, ++n)
            store.add_booking(r[1], people[n % 5], n % 2 ? "Customer visit" : "", at(y, m, d, 9 + n % 6),
                              at(y, m, d, 10 + n % 6 + n % 3));
    // The pool car is out right now.
    const DateTime hour{1.0 / 24.0};
    // From an hour before to three hours after the run, so the car shows as in use right after
    // seeding.
    store.add_booking("Pool Car", "Farid Haddad", "Visiting customers in Hull",
                      DateTime{now.days - hour.days}, DateTime{now.days + 3 * hour.days});
}

// ---- online ----

void seed_online() {
    // An existing tree is extended; a new one first gets a root node, which the folders below take
    // as index 0.
    online::OnlineTree tree = online::load_tree(kBase);
    if (tree.empty())
        tree.add_top_level(online::root_text());
    auto folder = [&](std::size_t parent, const char *name) {
        return tree.add_child(parent, online::folder_text(name, false));
    };
    auto link = [&](std::size_t parent, const char *name, const char *url, const char *notes) {
        tree.add_child(parent, online::link_text(name, url, "Defaultlink.bmp", "Defaultlink.gif", notes));
    };
    int icons = 0;
    // Each file gets a stored name derived from its original name, a copy of its bytes and its own
    // icon. The icon counter names the icon file and picks its colour, then moves on by one.
    auto file = [&](std::size_t parent, const char *name, const char *original, const std::string &bytes,
                    const char *notes) {
        const std::string stored = online::next_stored_file_name(kBase, original);
        write_bytes(stored, bytes);
        const std::string gif = "online" + std::to_string(icons) + ".GIF";
        demo::write_file_icon(platform::native_path("Data\\Server\\SvrRoot\\Images\\Online\\icon_" + gif),
                              icons++);
        tree.add_child(parent,
                       online::file_text(name, stored, gif, original, "",
                                         online::size_text(static_cast<std::int64_t>(bytes.size())), notes));
    };
    std::string handbook;
    // Forty lines, so the handbook is bigger than the other files.
    for (int i = 1; i <= 40; ++i)
        handbook += "Section " + std::to_string(i) + ". Larkspur Instruments staff handbook text.\r\n";

    const std::size_t company = folder(0, "Company");
    file(company, "Staff Handbook", "staff-handbook.txt", handbook, "Read this in your first week.");
    file(company, "Holiday Policy", "holiday policy 2024.txt",
         "Holidays are booked through your manager.\r\n", "Days off, carry-over and bank holidays.");
    const std::size_t forms = folder(company, "Forms");
    file(forms, "Expense Claim", "expense-claim.csv", "Date,Description,Amount\r\n,,\r\n",
         "Fill in and send to accounts.");
    file(forms, "Room Layout", "room-layout.html",
         "<html><body><h1>Board Room</h1><p>U-shape, twelve seats.</p></body></html>\r\n",
         "Ask reception to set it up.");
    const std::size_t engineering = folder(0, "Engineering");
    link(engineering, "C++ Reference", "https://en.cppreference.com/", "The language and its library.");
    link(engineering, "Debian Packages", "https://packages.debian.org/", "");
    const std::size_t lab = folder(engineering, "Test Lab");
    file(lab, "Calibration Log", "calibration.csv", "Instrument,Date,Result\r\nSA-1,2024-03-01,pass\r\n", "");
    const std::size_t links = folder(0, "Useful Links");
    link(links, "Weather in Leeds", "https://www.metoffice.gov.uk/", "Before you cycle in.");
    link(links, "Train Times", "https://www.nationalrail.co.uk/", "");
    // Siblings are sorted once, after all nodes are added, and only then is the tree saved.
    tree.sort_siblings();
    online::save_tree(kBase, tree);
}

} // namespace

int main(int argc, char **argv) {
    // atol returns 0 for text that is not a number, so such an argument fails the check below.
    const long profiles = argc == 3 ? std::atol(argv[2]) : 20;
    // Exit code 2 for bad arguments or a bad root, 1 when seeding throws, 0 on success.
    if ((argc != 2 && argc != 3) || profiles < 1 || profiles > 500) {
        std::fprintf(stderr, "usage: vv_demo ROOT [PROFILES]   (ROOT an installed root: cmake --install "
                             "BUILD --prefix ROOT)\n");
        return 2;
    }
    // Working from inside the root makes every relative "Data\\..." path used by the seeders
    // resolve under it.
    if (chdir(argv[1]) != 0 || !std::filesystem::exists("Data")) {
        std::fprintf(stderr, "vv_demo: %s is not an installed root (no Data folder)\n", argv[1]);
        return 2;
    }
    try {
        // The schedule and bookings are placed in the current month, so they are visible as soon
        // as the site opens.
        const DateTime now = DateTime::now();
        const DateTimeFields today = now.fields();
        // The first exception stops the later steps; whatever earlier steps wrote stays in place.
        seed_company();
        seed_directory(static_cast<std::size_t>(profiles));
        seed_schedule(today.year, today.month);
        seed_resources(today.year, today.month, now);
        seed_online();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vv_demo: %s\n", e.what());
        return 1;
    }
    std::printf("Demo content written to %s\n", argv[1]);
    return 0;
}
