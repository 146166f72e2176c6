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
