// Page scripts of the company resources: the resource list, month
// navigation of the bookings calendar, and the steps of the booking form.

// Puts the values carried from the earlier steps into their fields.
function vvRestoreFields() {
  var fields = document.querySelectorAll("[data-q]");
  for (var i = 0; i < fields.length; i++) fields[i].value = vvDecode(fields[i].getAttribute("data-q"));
}

// ---- the resource list ----

var vvPicked = 0;

function selectResource(n) {
  if (typeof resourceArray == "undefined" || resourceArray[n + "Name"] === undefined) return;
  var old = document.getElementById("resourcetable" + vvPicked);
  if (old) old.className = "";
  var row = document.getElementById("resourcetable" + n);
  if (row) row.className = "vv-picked";
  vvPicked = n;
  document.getElementById("vv-res-name").textContent = resourceArray[n + "Name"];
  // The state is the page's own markup; name and description are text.
  document.getElementById("vv-res-status").innerHTML = resourceArray[n + "Status"];
  document.getElementById("vv-res-desc").textContent = vvDecode(resourceArray[n + "Desc"]);
  document.getElementById("vv-res-buttons").style.display = "";
}

function vvStartList() { selectResource(1); }

function vvViewBookings() { vvPost("tandrix.exe?page=bookings", { frm_resourceindex: vvPicked }); }

function vvBookResource() { vvPost("tandrix.exe?page=nrb1", { frm_resourceindex: vvPicked }); }

// ---- the bookings calendar ----

function vvShownResource() {
  var list = vvField("frm_resource_name");
  return list ? list.value : "";
}

function vvLoadMonth(month, year) {
  vvPost("tandrix.exe?page=bookings", { frm_resourceindex: vvShownResource(), frm_month: month, frm_year: year });
}

function showBooking(i) {
  var s = vvShownMonth();
  vvPost("tandrix.exe?page=details",
         { frm_resourceindex: vvShownResource(), frm_month: s.month, frm_year: s.year, frm_bookingindex: i });
}

// A booking kept in another month's file (one that runs into the shown month).
function showBookingIn(i, month, year) {
  vvPost("tandrix.exe?page=details",
         { frm_resourceindex: vvShownResource(), frm_month: month, frm_year: year, frm_bookingindex: i });
}

// ---- booking a resource ----

function vvDateText(d) {
  var h = d.getHours(), m = d.getMinutes();
  return vvMonths[d.getMonth()] + " " + d.getDate() + ", " + d.getFullYear() + " at " +
         (h == 0 ? 12 : h > 12 ? h - 12 : h) + ":" + (m < 10 ? "0" : "") + m + (h < 12 ? " am" : " pm");
}

// Whether the period meets a booking of the resource (bookingStartArray and
// bookingEndArray, from 1 to bookingCount). Touching periods are free.
function vvPeriodTaken(start, end) {
  if (typeof bookingCount == "undefined") return false;
  for (var k = 1; k <= bookingCount; k++) {
    var s = bookingStartArray[k], e = bookingEndArray[k];
    var free = (start <= s && end <= s) || (e <= start && e <= end);
    if (!free) return true;
  }
  return false;
}

function vvSay(text) {
  var note = document.getElementById("vv-when-note");
  if (note) {
    note.textContent = text;
    note.style.display = text ? "" : "none";
  }
}

// The form goes on only with a whole period that ends after it starts and
// meets no other booking of the resource.
function vvCheckPeriod() {
  var start = vvFormDate("frm_from"), end = vvFormDate("frm_to"), problem = "";
  if (!start) problem = "Please pick the day and the time the booking starts.";
  else if (!end) problem = "Please pick the day and the time the booking ends.";
  else if (end < start) problem = "The booking ends before it starts.";
  else if (vvPeriodTaken(start, end))
    problem = "This resource is already booked for part of that time. Please choose another time.";
  vvSay(problem);
  return problem === "";
}

function vvShowPeriod() {
  var start = vvFormDate("frm_from"), end = vvFormDate("frm_to"), text = document.getElementById("vv-period-text");
  if (text && start && end) text.textContent = "From " + vvDateText(start) + " until " + vvDateText(end) + ".";
  vvCheckPeriod();
}

function vvShowChoice() {
  var parts = [["frm_from", "vv-from-text", "cal1Date"], ["frm_to", "vv-to-text", "cal2Date"]];
  for (var i = 0; i < parts.length; i++) {
    var text = document.getElementById(parts[i][1]), d = vvFormDate(parts[i][0]);
    if (!text) continue;
    if (d) text.textContent = vvDateText(d);
    else if (vvField(parts[i][0] + "dated").value !== "")
      text.textContent = vvMonths[parseInt(vvField(parts[i][0] + "datem").value, 10)] + " " +
                         vvField(parts[i][0] + "dated").value + ", " + vvField(parts[i][0] + "datey").value +
                         " (pick a time)";
  }
}

// The last step's link to the bookings calendar: the form carries the month
// counted from 0.
function vvMonthFromZero() {
  var month = vvField("frm_month");
  if (month && month.value !== "") month.value = parseInt(month.value, 10) + 1;
}
