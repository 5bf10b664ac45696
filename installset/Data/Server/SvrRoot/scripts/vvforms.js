// Page scripts shared by the company schedule and the company resources:
// field access, posting, the month navigation of the large month view, and
// the date pickers and time lists of the forms. Each page's own script
// (loaded after this one) supplies vvLoadMonth(month, year), which loads a
// month of the month view, and vvShowChoice(), which writes the picked start
// and end in words beside the pickers.

// A field value as the server passes it on (every byte but letters and
// digits written as %XX of its Windows-1252 code, "+" for a space) back to
// text.
function vvDecode(text) {
  var bytes = [];
  for (var i = 0; i < text.length; i++) {
    var c = text.charAt(i);
    if (c == "%" && /^[0-9A-Fa-f]{2}$/.test(text.substr(i + 1, 2))) {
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

// ---- the month view ----

function vvShownMonth() {
  var lists = document.getElementById("compcal").getElementsByTagName("select");
  return { month: parseInt(lists[0].value, 10), year: parseInt(lists[1].value, 10) };
}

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

// ---- date pickers and time lists ----

var vvMonths = ["January", "February", "March", "April", "May", "June", "July",
                "August", "September", "October", "November", "December"];

// The end picker follows the start picker until the user picks an end day
// of their own.
var vvEndPicked = false;

// Copies the day shown as picked in `cal` into the form's fields.
function vvTakePickerDate(cal) {
  var date = window[cal.id + "Date"];
  var prefix = cal.id == "cal2" ? "frm_todate" : "frm_fromdate";
  vvSet(prefix + "d", date.getDate());
  vvSet(prefix + "m", date.getMonth());
  vvSet(prefix + "y", date.getFullYear());
}

// Called by the date pickers after the user picks a day.
function onCalChange(cal) {
  vvTakePickerDate(cal);
  if (cal.id == "cal2") vvEndPicked = true;
  var end = document.getElementById("cal2");
  if (cal.id == "cal1" && end && !vvEndPicked) vvShowPickerDate(end, new Date(window.cal1Date.getTime()));
  vvShowChoice();
}

// Shows `date` in the picker `cal` as its picked day, and takes it into the form.
function vvShowPickerDate(cal, date) {
  window[cal.id + "Date"] = date;
  var lists = cal.getElementsByTagName("select");
  lists[0].selectedIndex = date.getMonth();
  calSetYearList(lists[1], date.getFullYear());
  setCalMonthYear(cal);
  vvTakePickerDate(cal);
}

// The start ("frm_from") or end ("frm_to") carried in the form, or null
// while part of it is missing. The hour fields hold the hour plus one; a
// form without time fields gives the day at midnight.
function vvFormDate(prefix) {
  var names = ["dated", "datem", "datey", "timeh", "timem"], v = [];
  for (var i = 0; i < names.length; i++) {
    var field = vvField(prefix + names[i]);
    if (!field && i >= 3) { v.push(i == 3 ? 1 : 0); continue; }
    if (!field || field.value === "") return null;
    v.push(parseInt(field.value, 10));
  }
  return new Date(v[2], v[1], v[0], v[3] - 1, v[4], 0);
}

// Called by the time lists after a time is picked.
function onTSChange(list) {
  var prefix = list.id == "ts2" ? "frm_totime" : "frm_fromtime";
  vvSet(prefix + "h", window[list.id + "Hour"]);
  vvSet(prefix + "m", window[list.id + "Min"]);
  vvShowChoice();
}

// Starts the pickers on the days carried in the form (today when none) and
// scrolls the time lists to nine o'clock.
function vvStartPickers() {
  var pickers = [["cal1", "frm_fromdate"], ["cal2", "frm_todate"]], days = [];
  for (var i = 0; i < pickers.length; i++) {
    var d = vvField(pickers[i][1] + "d"), m = vvField(pickers[i][1] + "m"), y = vvField(pickers[i][1] + "y");
    days.push(d && m && y && d.value !== "" && m.value !== "" && y.value !== ""
              ? new Date(parseInt(y.value, 10), parseInt(m.value, 10), parseInt(d.value, 10)) : null);
  }
  // An end day the form brought back that differs from the start was the user's own.
  vvEndPicked = days[1] !== null && (days[0] === null || days[1].getTime() != days[0].getTime());
  for (var k = 0; k < pickers.length; k++) {
    var cal = document.getElementById(pickers[k][0]);
    if (cal) vvShowPickerDate(cal, days[k] || days[0] || new Date());
  }
  var times = ["ts1", "ts2"];
  for (var j = 0; j < times.length; j++) {
    var box = document.getElementById(times[j]), nine = document.getElementById(times[j] + "StartTag");
    if (box && nine) box.scrollTop = nine.parentNode.parentNode.offsetTop;
  }
  vvShowChoice();
}

// The "Subscribe" link's whole address, in the field beside it, to paste
// into a calendar program.
function vvShowFeedAddress() {
  var link = document.getElementById("vv-subscribe"), field = document.getElementById("vv-feed-address");
  if (link && field) field.value = link.href;
}
