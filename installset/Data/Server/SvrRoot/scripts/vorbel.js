// Page scripts of the company schedule: month navigation of the month view,
// and the steps of the form that adds an event.

// Puts the values carried from the earlier steps into their fields.
function vvRestoreFields() {
  var fields = document.querySelectorAll("[data-q]");
  for (var i = 0; i < fields.length; i++) {
    var value = vvDecode(fields[i].getAttribute("data-q"));
    if (value !== "" || fields[i].type == "hidden") fields[i].value = value;
  }
}

// ---- month view ----

function vvLoadMonth(month, year) { vvPost("vorbel.exe", { frm_month: month, frm_year: year }); }

function showEvent(number) {
  var s = vvShownMonth();
  vvPost("vorbel.exe?page=details", { frm_month: s.month, frm_year: s.year, frm_event: number });
}

// ---- adding an event ----

// Step 1: shows the fields of the chosen kind of event.
function changeEventType() {
  var list = vvField("frm_event_type");
  for (var code = 0; code < 4; code++) {
    var part = document.getElementById("vv-type-" + code);
    if (part) part.style.display = list && list.value == String(code) ? "" : "none";
  }
  var next = document.getElementById("vv-next");
  if (next) next.style.display = list ? "" : "none";
}

function vvTimeText(hourNumber, minutes) {
  if (hourNumber === undefined || hourNumber === "") return "";
  var hour = parseInt(hourNumber, 10) - 1, m = parseInt(minutes, 10);
  var shown = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
  return " at " + shown + ":" + (m < 10 ? "0" : "") + m + (hour < 12 ? " am" : " pm");
}

// Writes the chosen start and end in words beside the pickers.
function vvShowChoice() {
  var parts = [["frm_from", "vv-from-text"], ["frm_to", "vv-to-text"]];
  for (var i = 0; i < parts.length; i++) {
    var text = document.getElementById(parts[i][1]);
    var day = vvField(parts[i][0] + "dated");
    if (!text || !day || day.value === "") continue;
    var month = parseInt(vvField(parts[i][0] + "datem").value, 10);
    var words = vvMonths[month] + " " + day.value + ", " + vvField(parts[i][0] + "datey").value;
    var hour = vvField(parts[i][0] + "timeh");
    if (hour) words += hour.value === "" ? " (pick a time)" : vvTimeText(hour.value, vvField(parts[i][0] + "timem").value);
    text.textContent = words;
  }
}

// Step 2: the form goes on only with a start (and for timed events an end).
function vvCheckWhen(form) {
  var missing = "";
  if (vvField("frm_fromdated").value === "") missing = "Please pick the day of the event.";
  else if (vvField("frm_fromtimeh") && vvField("frm_fromtimeh").value === "") missing = "Please pick the time the event starts.";
  else if (vvField("frm_totimeh") && vvField("frm_totimeh").value === "") missing = "Please pick the time the event ends.";
  else if (vvField("frm_totimeh") && vvFormDate("frm_to") && vvFormDate("frm_from") &&
           vvFormDate("frm_to") < vvFormDate("frm_from")) missing = "The event ends before it starts.";
  var note = document.getElementById("vv-when-note");
  if (note) {
    note.textContent = missing;
    note.style.display = missing ? "" : "none";
  }
  return missing === "";
}
