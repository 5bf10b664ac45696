#pragma once
// The profile database of the employee directory: the record file
// MasterUser.dat (one 7,248-byte record per employee, no header), the skill
// file Skills.dat, the photograph folder and directory_config.dat. The console
// writes them; the directory program mulkett only reads them.
//
// A profile has no identifier: it is named by its position. Record numbers
// (pages) count from 1, indexes (console) from 0.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data_paths.h"

namespace vv::directory {

inline constexpr std::size_t kRecordSize = 7248;
inline constexpr int kSkillSlots = 40;
inline constexpr int kMaxSkills = 39;
inline constexpr int kCustomFields = 10;
inline constexpr const char* kEndList = "END LIST";
inline constexpr int kPageSize = 25;

// Where the directory's files live, as system paths (platform/paths.h).
struct DirectoryFiles {
    std::string master;  // ...\Profiles\DataBase\MasterUser.dat
    std::string skills;  // ...\Profiles\DataBase\Skills.dat
    std::string photos;  // ...\Server\SvrRoot\Images\Profiles\ (with the trailing backslash)
    std::string config;  // ...\ProgData\Configuration\INI\directory_config.dat

    // The files as the console (install root) or a CGI program (cgi-bin) reaches them.
    static DirectoryFiles at(Base base);
    // Working copy and the two previous generations beside the master file.
    std::string master_tmp() const;
    std::string master_backup(int generation) const; // 1 -> .001, 2 -> .002
};

// Phone block: a format code and five parts (area code, exchange, number,
// extension, free-form number). The console writes code 5 with part 5.
struct Phone {
    std::int32_t code = 0;
    std::array<std::string, 5> parts; // parts[0] is part 1

    bool present() const { return !parts[1].empty() || !parts[4].empty(); }
    bool operator==(const Phone&) const = default;
};
// The display text of a phone (empty for an unknown code).
std::string phone_text(const Phone& phone);

struct Profile {
    std::string first_name, middle_name, last_name, title, sex, company, position;
    std::string job_description; // lines separated by CR LF
    std::string reports_to;
    std::string address;         // lines separated by CR LF
    std::string city, state, country, zip_code;
    Phone home_phone, work_phone, cell_phone, fax;
    std::string email, web_site, icq, messenger;
    std::int32_t birth_day = 0;   // 1..31, 0 for no birth date
    std::int32_t birth_month = 0; // 0 = January .. 11 = December, -1 unknown
    std::int32_t birth_year = 0;  // 0 when absent
    // Skills from slot 0, then "END LIST", then empty slots; see set_skills.
    std::array<std::string, kSkillSlots> skill_slots;
    std::string photograph;       // path as the console set it
    bool scale_photograph = false;
    std::array<std::string, kCustomFields> custom_names, custom_values;

    bool operator==(const Profile&) const = default;
};

// The name a search result shows: first name and a space, then the middle
// name's first letter and ". " when there is a middle name; or, without a
// first name, the title and a space; then the last name.
std::string listed_name(const Profile& profile);
// "January" to "December" for the birth month 0 to 11, "????" for any other.
const char* birth_month_name(std::int32_t month);
// The file name of the photograph path (after the last "/" and then the last "\").
std::string photo_file_name(const Profile& profile);

// Skills of a profile: the non-empty slots before the end marker (or before
// the end of the slots when the marker is missing).
std::vector<std::string> skills_of(const Profile& profile);
// Fills the slots with at most 39 skills, the end marker right after them and
// empty slots after it. Extra skills are dropped.
void set_skills(Profile& profile, const std::vector<std::string>& skills);

// The record bytes of a profile: every text cut to its field, zeros after the
// text, the reserved field "NOT IMPLEMENTED".
std::string encode_profile(const Profile& profile);
// A profile from the first kRecordSize bytes of `record` (fewer bytes read as
// zeros). A length byte larger than its field is taken as the field's width.
Profile decode_profile(std::string_view record);

// A read-only view of one record's bytes, for scanning without decoding.
class RecordView {
public:
    explicit RecordView(const char* bytes) : bytes_(bytes) {}
    // The counted text of width `n` at `offset`, its length capped at `n`.
    std::string_view text(std::size_t offset, std::size_t n) const;
    const char* bytes() const { return bytes_; }

private:
    const char* bytes_;
};

// ---- Record file operations ----

// Record `number` (from 1). A missing file, a number of 0 or below, and
// exactly count + 1 give an empty record; a number above count + 1 reads the
// first record. Raises EInOutError when the file cannot be read.
Profile read_profile(const DirectoryFiles& files, std::int64_t number);
// Whole records in the file; 0 when it is missing.
std::int64_t profile_count(const DirectoryFiles& files);
// Writes the record after the last whole record (creating the file).
void append_profile(const DirectoryFiles& files, const Profile& profile);
// Writes the record at `index` (from 0) of the existing file; an index outside
// the file is refused with std::out_of_range.
void replace_profile(const DirectoryFiles& files, std::int64_t index, const Profile& profile);
// The bytes of the record at `index` (from 0); empty when the index is
// outside the file or the file is missing. The console keeps them to check,
// before it changes that record, that it is still the one it showed.
std::string read_record(const DirectoryFiles& files, std::int64_t index);
// Whether the record at `index` is still `expected`. The caller holds the
// master file's lock, so that nothing changes between this check and its write.
bool record_unchanged_locked(const DirectoryFiles& files, std::int64_t index, std::string_view expected);
// replace_profile, done only when the record at `index` is still `expected`
// (the check and the write under one hold of the lock). False, with nothing
// written, when the record changed or is gone.
bool replace_profile_if_unchanged(const DirectoryFiles& files, std::int64_t index, std::string_view expected,
                                  const Profile& profile);
// Removes the record at `index`, keeping the previous file as .001 and the one
// before as .002. MasterUser.dat is whole at every moment: the new file is
// built as MasterUser.tmp and renamed over it in one step.
void delete_profile(const DirectoryFiles& files, std::int64_t index);
// delete_profile for a record named by an index kept since it was shown: the
// record at `index` is removed only when it still holds the bytes `expected`
// (read_record, SearchHit::record), checked and removed under one hold of the
// file's lock. False, with nothing changed, when a delete or an add in between
// moved another record, or none, to that place.
bool delete_profile_if_unchanged(const DirectoryFiles& files, std::int64_t index, std::string_view expected);

// ---- Search ----

// A search: only first name, last name, company, position, city, state,
// country, custom pair 1 and skill slot 0 of the criteria are looked at.
bool profile_matches(const Profile& profile, const Profile& criteria);
bool profile_matches(RecordView record, const Profile& criteria);

struct SearchHit {
    std::int64_t number = 0; // record number from 1
    Profile profile;
    std::string record;      // the record's bytes as read
};

struct SearchPage {
    std::int64_t on_page = 0, total_matches = 0, current_page = 0, pages = 0, total_records = 0, start = 0;
    std::vector<SearchHit> hits; // file order
};

// Skips `start` matches and takes up to `page_size` (at most 100) more; with
// fewer than `start` matches the first matches are listed.
SearchPage search_page(const DirectoryFiles& files, const Profile& criteria, std::int64_t start,
                       int page_size = kPageSize);

// ---- Lists (one pass each, file order) ----

std::vector<std::string> profile_names(const DirectoryFiles& files);  // "first last"
std::vector<std::string> profile_emails(const DirectoryFiles& files);
// Custom field names over all records, each once (letter case ignored, first
// spelling kept), after `first_entry` ("User Defined" on the pages, "" in the console).
std::vector<std::string> custom_field_names(const DirectoryFiles& files, const std::string& first_entry);
// An empty entry, then the name of every header line of Skills.dat.
std::vector<std::string> skill_names(const DirectoryFiles& files);

// ---- Skill file ----

struct Skill {
    std::string name;
    std::vector<std::string> comments; // the comment lines
};
// Every skill of Skills.dat in file order (lines before the first header are
// skipped); empty when the file is missing.
std::vector<Skill> read_skills(const DirectoryFiles& files);
// The comment lines of the first skill whose header holds "SKILL:" + name,
// each followed by LF CR; empty when there is none.
std::string skill_comments(const DirectoryFiles& files, const std::string& name);
// Rewrites Skills.dat without the skill "SKILL:" + name and its comment lines.
void remove_skill(const DirectoryFiles& files, const std::string& name);
// remove_skill, then appends the header and the comments text.
void store_skill(const DirectoryFiles& files, const std::string& name, const std::string& comments);

// ---- Photographs ----

// The photograph folder plus "User" N, without extension, N the smallest
// number for which neither User N.GIF nor User N.JPG exists.
std::string next_photo_name(const DirectoryFiles& files);
// ".GIF" when the source file name holds ".gif" (small letters compared), else ".JPG".
std::string photo_extension(std::string_view source_name);
// Stores an uploaded photograph: names it with next_photo_name plus the
// extension of `source_name` and writes `bytes` there, both under the master
// file's lock, so that two uploads never take the same name. Returns the path.
std::string import_photo(const DirectoryFiles& files, std::string_view source_name, std::string_view bytes);

} // namespace vv::directory
