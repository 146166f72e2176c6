// Global and local variables: names without regard to case, subscripts, deletion by pattern.

$Grid[1, 2] = "cell";
assertEq($grid1_2, "cell");
assertEq($GRID[1, 2], "cell");
assertEq($grid["1_2"], "cell");
$row[7] = 3;
$row[7] += 4;
assertEq($ROW7, 7);

// Subscripted locals are the locals of the joined names.
%cell[3] = "three";
assertEq(%Cell3, "three");
%Cell3 = "again";
assertEq(%cell[3], "again");
%map["Key"] = 1;
assertEq(%map["KEY"], 1);
assertEq(%map["other"], "");

// A local array lives as long as its frame.
function fill(%n) {
  for (%i = 0; %i < %n; %i++) %a[%i] = %i * 2;
  return %a[%n - 1];
}
assertEq(fill(1000), 1998);
function readUnset() { return %a[999]; }
assertEq(readUnset(), "");

// Zero keeps no sign once stored, as its text has none.
$zero = 0 * -1;
assertEq($zero, "0");
assertEq(1 / $zero, 1 / 0);

// Deletion by pattern; a function reading a deleted global sees it empty.
$gone = 6;
$gone::a = 1;
$goneToo[2] = 2;
$kept = 5;
function readGone() { return $gone; }
assertEq(readGone(), 6);
deleteVariables("$gone*");
assertEq(readGone(), "");
assertEq($gone::a, "");
assertEq($goneToo2, "");
assertEq($kept, 5);
$gone = 7;
assertEq(readGone(), 7);
deleteVariables("KEPT");
assertEq($kept, "");

// An element of an array is the variable of its joined name, whichever way it is named.
$cells[12] = "twelve";
assertEq($cells12, "twelve");
assertEq($CELLS["12"], "twelve");
assertEq($cells[6 * 2], "twelve");
$cells1[2] = "again";
assertEq($cells[12], "again");
$cells["x"] = "ex";
assertEq($cellsX, "ex");
$cells["07"] = "text";
$cells[7] = "number";
assertEq($cells07, "text");
assertEq($cells["7"], "number");
$cells[-1] = "minus";
assertEq($cells["-1"], "minus");
$cells[2.5] = "half";
assertEq($cells["2.5"], "half");
$cells[0 * -1] = "zero";
assertEq($cells0, "zero");
$cells[16777216] = "beyond";
assertEq($cells16777216, "beyond");
$cells[3] += 5;
$cells[3]++;
assertEq($cells3, 6);
assertEq($cells[4] = "kept", "kept");
deleteVariables("$CELLS1*");
assertEq($cells[12], "");
assertEq($cells[16777216], "");
assertEq($cells[7], "number");
$cells[12] = "back";
assertEq($cells12, "back");

// A subscripted local finds the local of its joined name, declared or not.
function elements(%n) {
  %p1 = "one";
  %p[2] = "two";
  %out = %p[1] @ %p2 @ %p["1"];
  %p[1] = "uno";
  for (%i = 0; %i < %n; %i++) %sq[%i] = %i * %i;
  %sq[3] += 1;
  return %out SPC %p1 SPC %sq[%n - 1] SPC %sq3 SPC %sq["3"] SPC %sq[-3];
}
assertEq(elements(5), "onetwoone uno 16 10 10 ");

// Local arrays used in turn, under names in other cases, and elements named in full.
function interleaved(%n) {
  for (%i = 0; %i < %n; %i++) {
    %a[%i] = %i;
    %B[%i] = %a[%i] * 10;
    %A[%i + %n] = %b[%i] + 1;
  }
  %g[1, 2] = "joined";
  return %a[%n - 1] SPC %b[%n - 1] SPC %a[2 * %n - 1] SPC %g1_[2] SPC %G1_[3];
}
assertEq(interleaved(300), "299 2990 2991 joined ");
