/*
 * Stores employee profiles as fixed-size records in a master file, where each text field is a
 * length byte followed by its bytes and each number is 4 little-endian bytes. encode_profile and
 * decode_profile convert between Profile and these bytes. RecordReader streams whole records for
 * searches and lists without a lock. Writers take a FileLock on the file, build the new contents
 * in memory and replace the file atomically; deletes also keep two backup generations. A second
 * text file holds skills as "SKILL:" header lines, each followed by its comment lines, and the
 * photo helpers pick free file names in the photo folder.
 */
#include "directory/profile_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "foundation/tesmon_standard_functions.h"
#include "platform/ascii.h"
#include "platform/file_lock.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::directory {

// ---- Layout ----
namespace {

struct Field {
    // For example, kFirstName at 0 with width 25 holds its length byte at 0 and text at 1 to 25,
    // so kMiddleName starts at 26.
    std::size_t offset, width; // width n of text(n): n + 1 bytes
};

constexpr Field kFirstName{0, 25}, kMiddleName{26, 25}, kLastName{52, 50}, kTitle{103, 10}, kSex{114, 8},
    kCompany{123, 50}, kPosition{174, 50}, kJobDescription{225, 250}, kReportsTo{476, 75}, kAddress{552, 150},
    kCity{703, 30}, kState{734, 30}, kCountry{765, 30}, kZipCode{796, 10}, kEmail{1447, 100},
    kWebSite{1548, 100}, kIcq{1649, 20}, kMessenger{1670, 100}, kReserved{3824, 200}, kPhotograph{4025, 200};
// Each phone block holds a 4 byte format code and then five parts of 31 bytes, so a block spans
// 159 bytes.
constexpr std::size_t kHomePhone = 808, kWorkPhone = 968, kCellPhone = 1128, kFax = 1288;
constexpr std::size_t kPhonePartWidth = 30;
constexpr std::size_t kBirthDay = 1772, kBirthMonth = 1776, kBirthYear = 1780;
constexpr std::size_t kSkillsAt = 1784, kSkillWidth = 50;
constexpr std::size_t kScaleFlag = 4226;
constexpr std::size_t kCustomNamesAt = 4227, kCustomNameWidth = 100;
constexpr std::size_t kCustomValuesAt = 5237, kCustomValueWidth = 200;

// Slot k starts at kSkillsAt + 51k; slot 2 starts at 1886.
constexpr Field skill_field(int k) { return {kSkillsAt + (kSkillWidth + 1) * static_cast<std::size_t>(k), kSkillWidth}; }
// Name i starts at 4227 + 101i; value i starts at 5237 + 201i.
constexpr Field custom_name_field(int i) {
    return {kCustomNamesAt + (kCustomNameWidth + 1) * static_cast<std::size_t>(i), kCustomNameWidth};
}
constexpr Field custom_value_field(int i) {
    return {kCustomValuesAt + (kCustomValueWidth + 1) * static_cast<std::size_t>(i), kCustomValueWidth};
}
constexpr Field phone_part(std::size_t block, int part) {
    // Skips the code's 4 bytes. For example, the work phone's part 0 starts at 972 and part 4 at
    // 1096.
    return {block + 4 + (kPhonePartWidth + 1) * static_cast<std::size_t>(part), kPhonePartWidth};
}

void put_text(std::string& record, Field f, std::string_view text) {
    // Text longer than the field is cut to the width. Bytes after the text are not cleared, so
    // callers start from a zeroed record.
    const std::size_t n = std::min(text.size(), f.width);
    record[f.offset] = static_cast<char>(n);
    std::memcpy(record.data() + f.offset + 1, text.data(), n);
}

void put_int(std::string& record, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // Lowest byte first. For example, -1 is stored as four 0xFF bytes.
    for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Reverses put_int, so four 0xFF bytes read back as -1.
std::int32_t get_int(const char* bytes, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void put_phone(std::string& record, std::size_t block, const Phone& phone) {
    put_int(record, block, phone.code);
    for (int p = 0; p < 5; ++p) put_text(record, phone_part(block, p), phone.parts[p]);
}

// RecordView::text caps the length byte at the field width.
std::string get(RecordView view, Field f) { return std::string(view.text(f.offset, f.width)); }

Phone get_phone(RecordView view, std::size_t block) {
    Phone phone;
    phone.code = get_int(view.bytes(), block);
    for (int p = 0; p < 5; ++p) phone.parts[p] = get(view, phone_part(block, p));
    return phone;
}

// Lowers A to Z only (cp1252 letters above 127 stay).
using platform::lower_ascii;
std::string lowered(std::string_view text) { return platform::lowered_ascii(text); }

// Whether `field`, lowered, contains the already lowered `filter`.
bool contains_lowered(std::string_view field, std::string_view lowered_filter) {
    if (lowered_filter.empty()) return true;
    return std::search(field.begin(), field.end(), lowered_filter.begin(), lowered_filter.end(),
                       [](char a, char b) { return lower_ascii(a) == b; }) != field.end();
}

// Equal only when the lengths match and every byte of `field`, lowered, equals the other's.
bool equal_lowered(std::string_view field, std::string_view lowered_other) {
    return field.size() == lowered_other.size() &&
           std::equal(field.begin(), field.end(), lowered_other.begin(), [](char a, char b) { return lower_ascii(a) == b; });
}

// The criteria fields, lowered once per search.
struct Criteria {
    std::vector<std::pair<Field, std::string>> texts;
    std::string custom_name, custom_value, skill;

    // Text filters are cut to their field width and lowered; empty ones are left out, so they
    // match everything.
    explicit Criteria(const Profile& c) {
        const std::pair<Field, const std::string*> fields[] = {
            {kFirstName, &c.first_name}, {kLastName, &c.last_name}, {kCompany, &c.company},
            {kPosition, &c.position},    {kCity, &c.city},          {kState, &c.state},
            {kCountry, &c.country}};
        for (const auto& [field, value] : fields) {
            const std::string cut = value->substr(0, field.width);
            if (!cut.empty()) texts.emplace_back(field, lowered(cut));
        }
        custom_name = lowered(c.custom_names[0].substr(0, kCustomNameWidth));
        custom_value = lowered(c.custom_values[0].substr(0, kCustomValueWidth));
        skill = lowered(c.skill_slots[0].substr(0, kSkillWidth));
    }

    // All conditions must hold. The custom name needs an exact match, ignoring case, on some
    // custom slot, and the value must be contained there. The skill must be contained in a slot
    // before kEndList.
    bool matches(RecordView r) const {
        for (const auto& [field, filter] : texts)
            if (!contains_lowered(r.text(field.offset, field.width), filter)) return false;
        if (!custom_name.empty()) {
            bool found = false;
            for (int i = 0; i < kCustomFields && !found; ++i) {
                const Field nf = custom_name_field(i), vf = custom_value_field(i);
                if (!equal_lowered(r.text(nf.offset, nf.width), custom_name)) continue;
                // An empty custom value accepts the first slot whose name matches.
                found = custom_value.empty() || contains_lowered(r.text(vf.offset, vf.width), custom_value);
            }
            if (!found) return false;
        }
        if (!skill.empty()) {
            bool found = false;
            for (int k = 0; k < kSkillSlots && !found; ++k) {
                const Field f = skill_field(k);
                const std::string_view slot = r.text(f.offset, f.width);
                // Slots after the end marker are not searched.
                if (slot == kEndList) break;
                found = contains_lowered(slot, skill);
            }
            if (!found) return false;
        }
        return true;
    }
};

// Sequential reader of the whole records of a file, in large blocks.
class RecordReader {
public:
    // A missing file reads as no records; any other failure raises EInOutError.
    explicit RecordReader(const std::string& system_path) {
        const std::string native = platform::native_path(system_path);
        // A missing file leaves fd_ at -1 and count_ at 0, so exists() is false and next() returns
        // nullptr at once.
        fd_ = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            if (errno == ENOENT) return;
            throw_io_error(system_path);
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            ::close(fd_);
            throw_io_error(system_path);
        }
        // Whole records only; a torn tail shorter than a record is never read.
        count_ = static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(kRecordSize);
        path_ = system_path;
#ifdef POSIX_FADV_SEQUENTIAL
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    }
    ~RecordReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    bool exists() const { return fd_ >= 0; }
    std::int64_t count() const { return count_; }

    // The next record, or nullptr after the last whole record.
    const char* next() {
        // The returned pointer points into buffer_ and is only good until the next call refills
        // it.
        if (next_index_ >= count_) return nullptr;
        if (pos_ >= filled_) fill();
        const char* r = buffer_.data() + pos_;
        pos_ += kRecordSize;
        ++next_index_;
        return r;
    }

    // Record at `index` (0-based, within count) read directly.
    std::string read_at(std::int64_t index) {
        std::string record(kRecordSize, '\0');
        read_exact(record.data(), kRecordSize, index * static_cast<std::int64_t>(kRecordSize));
        return record;
    }

private:
    static constexpr std::int64_t kBlockRecords = 256; // about 1.8 MB a read

    void fill() {
        // Reads at most 256 records from the next unread one; the last block holds only what is
        // left.
        const std::int64_t records = std::min(kBlockRecords, count_ - next_index_);
        const std::size_t bytes = static_cast<std::size_t>(records) * kRecordSize;
        if (buffer_.size() < bytes) buffer_.resize(bytes);
        read_exact(buffer_.data(), bytes, next_index_ * static_cast<std::int64_t>(kRecordSize));
        filled_ = bytes;
        pos_ = 0;
    }

    void read_exact(char* into, std::size_t bytes, std::int64_t offset) {
        std::size_t done = 0;
        while (done < bytes) {
            // pread may return fewer bytes than asked for, so the loop goes on from where it
            // stopped, retrying on EINTR.
            const ssize_t got = ::pread(fd_, into + done, bytes - done, static_cast<off_t>(offset + done));
            if (got < 0) {
                if (errno == EINTR) continue;
                throw_io_error(path_);
            }
            // A zero read means the file is shorter than the size taken at open.
            if (got == 0) throw EInOutError(0, path_ + ": the file ended early");
            done += static_cast<std::size_t>(got);
        }
    }

    int fd_ = -1;
    std::string path_;
    std::int64_t count_ = 0, next_index_ = 0;
    std::vector<char> buffer_;
    std::size_t filled_ = 0, pos_ = 0;
};

// Writes one whole record at `index` of the file (created when `create`).
// The file is rewritten through a temporary copy renamed over it in one step,
// so a writer killed half-way leaves the file as it was, never a part record.
// An append (at the count of whole records) drops a torn last record.
void write_record_at(const std::string& system_path, std::int64_t index, const std::string& record, bool create) {
    std::string bytes;
    // A missing file reads as empty and is then an error only when `create` is false.
    if (!platform::read_file_if_exists(system_path, bytes) && !create) {
        errno = ENOENT;
        throw_io_error(system_path);
    }
    const auto at = static_cast<std::size_t>(index) * kRecordSize;
    // This also catches an index at or past the end. The text is cut at the record's offset and
    // the record appended, so an append at the whole-record count drops a torn tail.
    if (at + record.size() >= bytes.size()) {
        bytes.resize(at);
        bytes += record;
    } else {
        bytes.replace(at, record.size(), record);
    }
    platform::write_file_atomic(system_path, bytes);
}

// Lines of a text file without their line ends (CR LF or LF).
std::vector<std::string> text_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = bytes.size();
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.emplace_back(bytes, start, stop - start);
        start = last ? bytes.size() : end + 1;
    }
    return lines;
}

std::vector<std::string> skill_file_lines(const DirectoryFiles& files) {
    std::string bytes;
    // A missing skill file gives no lines.
    if (!platform::read_file_if_exists(files.skills, bytes)) return {};
    return text_lines(bytes);
}

constexpr std::string_view kSkillHeader = "SKILL:";

// The header may stand anywhere in the line.
bool is_header(std::string_view line) { return line.find(kSkillHeader) != std::string_view::npos; }

} // namespace

// ---- Files ----

DirectoryFiles DirectoryFiles::at(Base base) {
    // Gives the master profile file, the skill file, the photo folder and the directory settings
    // file for `base`.
    return {data_path(base, "Data\\Profiles\\DataBase\\MasterUser.dat"),
            data_path(base, "Data\\Profiles\\DataBase\\Skills.dat"),
            data_path(base, "Data\\Server\\SvrRoot\\Images\\Profiles\\"),
            settings_path(base, kDirectoryConfigFile)};
}

// Removes a trailing ".dat" in any letter case. For example, "MasterUser.DAT" becomes "MasterUser"
// and its working copy "MasterUser.tmp".
static std::string master_stem(const std::string& master) {
    const std::string ext = ".dat";
    if (master.size() >= ext.size() && lowered(master.substr(master.size() - ext.size())) == ext)
        return master.substr(0, master.size() - ext.size());
    return master;
}

std::string DirectoryFiles::master_tmp() const { return master_stem(master) + ".tmp"; }
std::string DirectoryFiles::master_backup(int generation) const {
    // Any generation other than 1 names the ".002" file.
    return master_stem(master) + (generation == 1 ? ".001" : ".002");
}

// ---- Records ----

std::string phone_text(const Phone& p) {
    const auto& a = p.parts;
    // For example, code 3 with parts "555", "123" and "4567" gives "(555)-123-4567". Code 5 uses
    // only the fifth part, and any other code gives empty text.
    switch (p.code) {
    case 1: return "(" + a[0] + ")-" + a[1] + "-" + a[2] + " x " + a[3];
    case 2: return a[1] + "-" + a[2] + " x " + a[3];
    case 3: return "(" + a[0] + ")-" + a[1] + "-" + a[2];
    case 4: return a[1] + "-" + a[2];
    case 5: return a[4];
    default: return "";
    }
}

std::string listed_name(const Profile& p) {
    std::string name;
    if (!p.first_name.empty()) {
        name = p.first_name + " ";
        // Only the middle initial is used, followed by ". ".
        if (!p.middle_name.empty()) name += std::string(1, p.middle_name[0]) + ". ";
    } else if (!p.title.empty()) {
        name = p.title + " ";
    }
    return name + p.last_name;
}

const char* birth_month_name(std::int32_t month) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    return month >= 0 && month < 12 ? kMonths[month] : "????";
}

std::string photo_file_name(const Profile& p) {
    std::string name = p.photograph;
    // Strips up to the last slash, then up to the last backslash. For example, "C:\a/b\c.jpg"
    // gives "c.jpg".
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (const auto back = name.rfind('\\'); back != std::string::npos) name = name.substr(back + 1);
    return name;
}

std::vector<std::string> skills_of(const Profile& profile) {
    std::vector<std::string> skills;
    for (const std::string& slot : profile.skill_slots) {
        // Slots after the end marker are ignored, and empty slots before it are skipped.
        if (slot == kEndList) break;
        if (!slot.empty()) skills.push_back(slot);
    }
    return skills;
}

void set_skills(Profile& profile, const std::vector<std::string>& skills) {
    // Skills past kMaxSkills are dropped. The slot after the last skill gets the end marker and
    // every later slot is emptied.
    const std::size_t n = std::min<std::size_t>(skills.size(), kMaxSkills);
    for (std::size_t k = 0; k < profile.skill_slots.size(); ++k)
        profile.skill_slots[k] = k < n ? skills[k] : (k == n ? kEndList : "");
}

std::string_view RecordView::text(std::size_t offset, std::size_t n) const {
    // The length byte is capped at `n`, so a damaged byte of 200 in a 25 byte field reads 25
    // bytes.
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes_[offset]), n);
    return {bytes_ + offset + 1, length};
}

std::string encode_profile(const Profile& p) {
    // The record starts zeroed, so padding after each text and any unset field are zero bytes.
    std::string r(kRecordSize, '\0');
    put_text(r, kFirstName, p.first_name);
    put_text(r, kMiddleName, p.middle_name);
    put_text(r, kLastName, p.last_name);
    put_text(r, kTitle, p.title);
    put_text(r, kSex, p.sex);
    put_text(r, kCompany, p.company);
    put_text(r, kPosition, p.position);
    put_text(r, kJobDescription, p.job_description);
    put_text(r, kReportsTo, p.reports_to);
    put_text(r, kAddress, p.address);
    put_text(r, kCity, p.city);
    put_text(r, kState, p.state);
    put_text(r, kCountry, p.country);
    put_text(r, kZipCode, p.zip_code);
    put_phone(r, kHomePhone, p.home_phone);
    put_phone(r, kWorkPhone, p.work_phone);
    put_phone(r, kCellPhone, p.cell_phone);
    put_phone(r, kFax, p.fax);
    put_text(r, kEmail, p.email);
    put_text(r, kWebSite, p.web_site);
    put_text(r, kIcq, p.icq);
    put_text(r, kMessenger, p.messenger);
    put_int(r, kBirthDay, p.birth_day);
    put_int(r, kBirthMonth, p.birth_month);
    put_int(r, kBirthYear, p.birth_year);
    for (int k = 0; k < kSkillSlots; ++k) put_text(r, skill_field(k), p.skill_slots[k]);
    // The reserved field always holds this fixed text.
    put_text(r, kReserved, "NOT IMPLEMENTED");
    put_text(r, kPhotograph, p.photograph);
    // The scale flag is a single byte: 1 or 0.
    r[kScaleFlag] = p.scale_photograph ? 1 : 0;
    for (int i = 0; i < kCustomFields; ++i) {
        put_text(r, custom_name_field(i), p.custom_names[i]);
        put_text(r, custom_value_field(i), p.custom_values[i]);
    }
    return r;
}

Profile decode_profile(std::string_view record) {
    std::string bytes(kRecordSize, '\0');
    // Input shorter than a record is padded with zeros, so missing fields decode as empty text or
    // 0; longer input is cut.
    std::memcpy(bytes.data(), record.data(), std::min(record.size(), kRecordSize));
    const RecordView v(bytes.data());
    Profile p;
    p.first_name = get(v, kFirstName);
    p.middle_name = get(v, kMiddleName);
    p.last_name = get(v, kLastName);
    p.title = get(v, kTitle);
    p.sex = get(v, kSex);
    p.company = get(v, kCompany);
    p.position = get(v, kPosition);
    p.job_description = get(v, kJobDescription);
    p.reports_to = get(v, kReportsTo);
    p.address = get(v, kAddress);
    p.city = get(v, kCity);
    p.state = get(v, kState);
    p.country = get(v, kCountry);
    p.zip_code = get(v, kZipCode);
    p.home_phone = get_phone(v, kHomePhone);
    p.work_phone = get_phone(v, kWorkPhone);
    p.cell_phone = get_phone(v, kCellPhone);
    p.fax = get_phone(v, kFax);
    p.email = get(v, kEmail);
    p.web_site = get(v, kWebSite);
    p.icq = get(v, kIcq);
    p.messenger = get(v, kMessenger);
    p.birth_day = get_int(bytes.data(), kBirthDay);
    p.birth_month = get_int(bytes.data(), kBirthMonth);
    p.birth_year = get_int(bytes.data(), kBirthYear);
    for (int k = 0; k < kSkillSlots; ++k) p.skill_slots[k] = get(v, skill_field(k));
    p.photograph = get(v, kPhotograph);
    p.scale_photograph = bytes[kScaleFlag] != 0;
    for (int i = 0; i < kCustomFields; ++i) {
        p.custom_names[i] = get(v, custom_name_field(i));
        p.custom_values[i] = get(v, custom_value_field(i));
    }
    return p;
}

// ---- Record file operations ----

Profile read_profile(const DirectoryFiles& files, std::int64_t number) {
    RecordReader reader(files.master);
    // Numbers count from 1. One past the last record gives an empty profile, while any higher
    // number reads the first record. For example, with 3 records, 4 gives an empty profile and 5
    // gives record 1.
    if (!reader.exists() || number < 1 || number == reader.count() + 1) return Profile{};
    std::int64_t index = number - 1;
    if (number > reader.count() + 1) index = 0;
    if (index >= reader.count()) return Profile{};
    return decode_profile(reader.read_at(index));
}

std::int64_t profile_count(const DirectoryFiles& files) {
    const std::int64_t size = platform::file_size(files.master);
    // A negative size means no file, which counts as no profiles; a torn tail is not counted.
    return size < 0 ? 0 : size / static_cast<std::int64_t>(kRecordSize);
}

void append_profile(const DirectoryFiles& files, const Profile& profile) {
    platform::FileLock lock(files.master);
    const bool exists = platform::file_exists(files.master);
    // Appends at the whole-record count under the lock, creating the file when it is missing.
    write_record_at(files.master, exists ? profile_count(files) : 0, encode_profile(profile), true);
}

void replace_profile(const DirectoryFiles& files, std::int64_t index, const Profile& profile) {
    platform::FileLock lock(files.master);
    // The index counts from 0 and must name an existing record, or the file is left unchanged.
    if (index < 0 || index >= profile_count(files)) throw std::out_of_range("profile index outside the file");
    write_record_at(files.master, index, encode_profile(profile), false);
}

std::string read_record(const DirectoryFiles& files, std::int64_t index) {
    RecordReader reader(files.master);
    // Out of range or a missing file gives empty text, which never equals a full record.
    if (!reader.exists() || index < 0 || index >= reader.count()) return {};
    return reader.read_at(index);
}

bool record_unchanged_locked(const DirectoryFiles& files, std::int64_t index, std::string_view expected) {
    // The caller must already hold the master lock, so the check and the write that follows see
    // the same file.
    return expected.size() == kRecordSize && read_record(files, index) == expected;
}

bool replace_profile_if_unchanged(const DirectoryFiles& files, std::int64_t index, std::string_view expected,
                                  const Profile& profile) {
    platform::FileLock lock(files.master);
    if (!record_unchanged_locked(files, index, expected)) return false;
    write_record_at(files.master, index, encode_profile(profile), false);
    return true;
}

namespace {

// The delete itself, on the file's bytes as read under the caller's lock.
void delete_locked(const DirectoryFiles& files, const std::string& old_file, std::int64_t index) {
    // A torn tail is dropped, and an index outside the file keeps every whole record.
    const std::size_t count = old_file.size() / kRecordSize;
    std::string kept;
    kept.reserve(old_file.size());
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<std::int64_t>(i) != index) kept.append(old_file, i * kRecordSize, kRecordSize);
    // The working copy is fully written before any backup is touched.
    platform::write_file_atomic(files.master_tmp(), kept);
    // Previous generations: .001 becomes .002 (replacing it), and .001 gets a
    // copy of the file being replaced; MasterUser.dat itself stays in place
    // until the working copy is renamed over it.
    if (platform::file_exists(files.master_backup(1)))
        platform::rename_replace(files.master_backup(1), files.master_backup(2));
    platform::write_file_atomic(files.master_backup(1), old_file);
    // The rename comes last, so the master only changes once the backups are in place.
    platform::rename_replace(files.master_tmp(), files.master);
}

} // namespace

void delete_profile(const DirectoryFiles& files, std::int64_t index) {
    platform::FileLock lock(files.master);
    delete_locked(files, platform::read_file(files.master), index);
}

bool delete_profile_if_unchanged(const DirectoryFiles& files, std::int64_t index, std::string_view expected) {
    platform::FileLock lock(files.master);
    if (!record_unchanged_locked(files, index, expected)) return false;
    delete_locked(files, platform::read_file(files.master), index);
    return true;
}

// ---- Search ----

bool profile_matches(RecordView record, const Profile& criteria) { return Criteria(criteria).matches(record); }

bool profile_matches(const Profile& profile, const Profile& criteria) {
    const std::string bytes = encode_profile(profile);
    return profile_matches(RecordView(bytes.data()), criteria);
}

namespace {
// Rounds up for a >= 0. For example, ceil_div(25, 10) is 3 and ceil_div(0, 10) is 0, so no matches
// give 0 pages.
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : a / b; }
} // namespace

SearchPage search_page(const DirectoryFiles& files, const Profile& criteria, std::int64_t start, int page_size) {
    SearchPage page;
    page.start = start;
    // A page size outside 1 to 100 is moved to the nearer bound.
    page_size = std::clamp(page_size, 1, 100);
    RecordReader reader(files.master);
    if (!reader.exists()) return page;
    const Criteria c(criteria);
    // One pass keeps both candidate pages: the matches after the first
    // `start` ones, and the first matches (shown when fewer than `start` exist).
    std::vector<std::pair<std::int64_t, std::string>> after_start, first;
    std::int64_t number = 0;
    while (const char* record = reader.next()) {
        // Record numbers count from 1 and include records that do not match.
        ++number;
        if (!c.matches(RecordView(record))) continue;
        ++page.total_matches;
        auto keep = [&](auto& list) {
            if (static_cast<int>(list.size()) < page_size) list.emplace_back(number, std::string(record, kRecordSize));
        };
        keep(first);
        if (page.total_matches > start) keep(after_start);
    }
    page.total_records = reader.count();
    page.pages = ceil_div(page.total_matches, page_size);
    // For example, start 20 and page size 10 give page 3.
    page.current_page = ceil_div(start + 1, page_size);
    // The matches after `start` are shown when start is at least 1 and that many matches exist;
    // otherwise the first matches are shown.
    const auto& taken = (start >= 1 && page.total_matches >= start) ? after_start : first;
    // Each hit keeps its raw bytes with its decoded profile, in the form the *_if_unchanged calls
    // take as `expected`.
    for (const auto& [n, bytes] : taken) page.hits.push_back({n, decode_profile(bytes), bytes});
    page.on_page = static_cast<std::int64_t>(page.hits.size());
    return page;
}

// ---- Lists ----

std::vector<std::string> profile_names(const DirectoryFiles& files) {
    std::vector<std::string> names;
    RecordReader reader(files.master);
    while (const char* r = reader.next()) {
        const RecordView v(r);
        // Gives one entry per record in file order, so positions line up with profile_emails. An
        // empty first name still leaves the space.
        names.push_back(get(v, kFirstName) + " " + get(v, kLastName));
    }
    return names;
}

std::vector<std::string> profile_emails(const DirectoryFiles& files) {
    std::vector<std::string> emails;
    RecordReader reader(files.master);
    while (const char* r = reader.next()) emails.push_back(get(RecordView(r), kEmail));
    return emails;
}

std::vector<std::string> custom_field_names(const DirectoryFiles& files, const std::string& first_entry) {
    std::vector<std::string> names{first_entry};
    std::unordered_set<std::string> seen; // lowered
    RecordReader reader(files.master);
    while (const char* r = reader.next()) {
        for (int i = 0; i < kCustomFields; ++i) {
            const Field f = custom_name_field(i);
            const std::string_view name = RecordView(r).text(f.offset, f.width);
            // Duplicates are dropped ignoring case, keeping the first spelling seen.
            if (!name.empty() && seen.insert(lowered(name)).second) names.emplace_back(name);
        }
    }
    return names;
}

std::vector<std::string> skill_names(const DirectoryFiles& files) {
    // The empty first entry is the list's blank choice.
    std::vector<std::string> names{""};
    for (const std::string& line : skill_file_lines(files))
        if (is_header(line)) names.push_back(line.size() > 6 ? line.substr(6) : "");
    return names;
}

// ---- Skill file ----

std::vector<Skill> read_skills(const DirectoryFiles& files) {
    std::vector<Skill> skills;
    for (const std::string& line : skill_file_lines(files)) {
        // Lines before the first header belong to no skill and are dropped.
        if (const std::size_t at = line.find(kSkillHeader); at != std::string::npos)
            skills.push_back({line.substr(at + kSkillHeader.size()), {}});
        else if (!skills.empty())
            skills.back().comments.push_back(line);
    }
    return skills;
}

std::string skill_comments(const DirectoryFiles& files, const std::string& name) {
    const std::string header = std::string(kSkillHeader) + name;
    std::string comments;
    bool in_skill = false;
    for (const std::string& line : skill_file_lines(files)) {
        if (!in_skill) {
            // Comments start after the first line that contains the header plus the name, and end
            // at the next header.
            in_skill = line.find(header) != std::string::npos;
            continue;
        }
        if (is_header(line)) break;
        // Each line is followed by "\n\r".
        comments += line + "\n\r";
    }
    return comments;
}

namespace {

// The skill file without the skill "SKILL:" + name and its comment lines.
std::string without_skill(const std::string& bytes, const std::string& name) {
    const std::string header = std::string(kSkillHeader) + name;
    std::string out;
    bool dropping = false;
    for (const std::string& line : text_lines(bytes)) {
        // Only a line exactly equal to the header starts the drop. Its comment lines go up to the
        // next header, and every kept line is ended with CR LF.
        if (line == header) {
            dropping = true;
            continue;
        }
        if (dropping && !is_header(line)) continue;
        dropping = false;
        out += line + "\r\n";
    }
    return out;
}

} // namespace

void remove_skill(const DirectoryFiles& files, const std::string& name) {
    // A missing skill file is left missing rather than created empty.
    if (!platform::file_exists(files.skills)) return;
    platform::FileLock lock(files.skills);
    std::string bytes;
    if (!platform::read_file_if_exists(files.skills, bytes)) return;
    platform::write_file_atomic(files.skills, without_skill(bytes, name));
}

void store_skill(const DirectoryFiles& files, const std::string& name, const std::string& comments) {
    platform::FileLock lock(files.skills);
    std::string bytes;
    platform::read_file_if_exists(files.skills, bytes);
    // Any old entry of the same name is removed and the new one appended at the end of the file.
    platform::write_file_atomic(files.skills, without_skill(bytes, name) + std::string(kSkillHeader) + name + "\r\n" +
                                                  comments + "\r\n");
}

// ---- Photographs ----

std::string photo_extension(std::string_view source_name) {
    // Any ".gif" in the name, in any letter case, gives ".GIF"; everything else is stored as
    // ".JPG".
    return lowered(source_name).find(".gif") != std::string::npos ? ".GIF" : ".JPG";
}

std::string next_photo_name(const DirectoryFiles& files) {
    // Gives the first "User" + n for which neither a ".GIF" nor a ".JPG" file exists, counting
    // from 0.
    for (long n = 0;; ++n) {
        const std::string stem = files.photos + "User" + std::to_string(n);
        if (!platform::file_exists(stem + ".GIF") && !platform::file_exists(stem + ".JPG")) return stem;
    }
}

std::string import_photo(const DirectoryFiles& files, std::string_view source_name, std::string_view bytes) {
    // The master lock keeps two imports from choosing the same free name.
    platform::FileLock lock(files.master);
    const std::string target = next_photo_name(files) + photo_extension(source_name);
    platform::write_file_atomic(target, bytes);
    return target;
}

} // namespace vv::directory
