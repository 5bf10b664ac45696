// Page scripts of the company schedule: month navigation of the month view,
// and the steps of the form that adds an event.

// A field value as the server passes it on (every byte but letters and
// digits written as %XX of its Windows-1252 code) back to text.
function vvDecode(text) {
  var bytes = [];
  for (var i = 0; i < text.length; i++) {
    var c = text.charAt(i);
    if (c == "%" && i + 2 < text.length && /^[0-9A-Fa-f]{2}$/.test(text.substr(i + 1, 2))) {
      bytes.push(parseInt(text.substr(i + 1, 2), 16));
      i += 2;
    } else if (c == "+") {
      bytes.push(32);
    } else {
      bytes.push(text.charCodeAt(i) & 255);
    }
  }
  return new TextDecoder("windows-1252").decode(new Uint8Array(bytes));
}

// Puts the values carried from the earlier steps into their fields.
function vvRestoreFields() {
  var fields = document.querySelectorAll("[data-q]");
  for (var i = 0; i < fields.length; i++) {
    var value = vvDecode(fields[i].getAttribute("data-q"));
    if (value !== "" || fields[i].type == "hidden") fields[i].value = value;
  }
}

function vvField(name) { return document.getElementsByName(name)[0]; }

function vvSet(name, value) {
  var field = vvField(name);
  if (field) field.value = value;
}

// Sends `fields` to `action` as a form would.
function vvPost(action, fields) {
  var form = document.createElement("form");
  form.method = "post";
  form.action = action;
  form.acceptCharset = "windows-1252";
  for (var name in fields) {
    var input = document.createElement("input");
    input.type = "hidden";
    input.name = name;
    input.value = fields[name];
    form.appendChild(input);
  }
  document.body.appendChild(form);
  form.submit();
}

// ---- month view ----

function vvShownMonth() {
  var lists = document.getElementById("compcal").getElementsByTagName("select");
  return { month: parseInt(lists[0].value, 10), year: parseInt(lists[1].value, 10) };
}

function vvLoadMonth(month, year) { vvPost("vorbel.exe", { frm_month: month, frm_year: year }); }

function prevMonth() {
  var s = vvShownMonth();
  if (s.month == 1) vvLoadMonth(12, s.year - 1); else vvLoadMonth(s.month - 1, s.year);
}

function nextMonth() {
  var s = vvShownMonth();
  if (s.month == 12) vvLoadMonth(1, s.year + 1); else vvLoadMonth(s.month + 1, s.year);
}

function loadMonthYear() {
  var s = vvShownMonth();
  vvLoadMonth(s.month, s.year);
}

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

var vvMonths = ["January", "February", "March", "April", "May", "June", "July",
                "August", "September", "October", "November", "December"];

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

// Called by the date pickers after a day is picked.
function onCalChange(cal) {
  var date = window[cal.id + "Date"];
  var prefix = cal.id == "cal2" ? "frm_todate" : "frm_fromdate";
  vvSet(prefix + "d", date.getDate());
  vvSet(prefix + "m", date.getMonth());
  vvSet(prefix + "y", date.getFullYear());
  vvShowChoice();
}

// Called by the time lists after a time is picked.
function onTSChange(list) {
  var prefix = list.id == "ts2" ? "frm_totime" : "frm_fromtime";
  vvSet(prefix + "h", window[list.id + "Hour"]);
  vvSet(prefix + "m", window[list.id + "Min"]);
  vvShowChoice();
}

// Step 2: starts the pickers on the days carried in the form (today when
// none), and scrolls the time lists to nine o'clock.
function vvStartPickers() {
  var pickers = [["cal1", "frm_fromdate"], ["cal2", "frm_todate"]];
  for (var i = 0; i < pickers.length; i++) {
    var cal = document.getElementById(pickers[i][0]);
    if (!cal) continue;
    var d = vvField(pickers[i][1] + "d"), m = vvField(pickers[i][1] + "m"), y = vvField(pickers[i][1] + "y");
    var date = new Date();
    if (d.value !== "" && m.value !== "" && y.value !== "")
      date = new Date(parseInt(y.value, 10), parseInt(m.value, 10), parseInt(d.value, 10));
    window[cal.id + "Date"] = date;
    var lists = cal.getElementsByTagName("select");
    lists[0].selectedIndex = date.getMonth();
    calSetYearList(lists[1], date.getFullYear());
    setCalMonthYear(cal);
    onCalChange(cal);
  }
  var times = ["ts1", "ts2"];
  for (var j = 0; j < times.length; j++) {
    var box = document.getElementById(times[j]), nine = document.getElementById(times[j] + "StartTag");
    if (box && nine) box.scrollTop = nine.parentNode.parentNode.offsetTop;
  }
  vvShowChoice();
}

// Step 2: the form goes on only with a start (and for timed events an end).
function vvCheckWhen(form) {
  var missing = "";
  if (vvField("frm_fromdated").value === "") missing = "Please pick the day of the event.";
  else if (vvField("frm_fromtimeh") && vvField("frm_fromtimeh").value === "") missing = "Please pick the time the event starts.";
  else if (vvField("frm_totimeh") && vvField("frm_totimeh").value === "") missing = "Please pick the time the event ends.";
  var note = document.getElementById("vv-when-note");
  if (note) {
    note.textContent = missing;
    note.style.display = missing ? "" : "none";
  }
  return missing === "";
}
