// if/else, loops, break/continue, switch and switch$.

function classify(%n) {
  if (%n < 0)
    return "negative";
  else if (%n == 0)
    return "zero";
  else
    return "positive";
}
assertEq(classify(-3), "negative");
assertEq(classify(0), "zero");
assertEq(classify(9), "positive");

%sum = 0;
for (%i = 0; %i < 10; %i++) {
  if (%i == 3) continue;
  if (%i == 8) break;
  %sum += %i;
}
assertEq(%sum, 0 + 1 + 2 + 4 + 5 + 6 + 7);

%i = 0;
%text = "";
while (%i < 5) {
  %i++;
  if (%i % 2) continue;
  %text = %text @ %i;
}
assertEq(%text, "24");

// for with empty parts.
%k = 0;
for (;;) {
  %k++;
  if (%k >= 4) break;
}
assertEq(%k, "4");

// Nested loops: break leaves the inner one only.
%pairs = 0;
for (%a = 0; %a < 3; %a++)
  for (%b = 0; %b < 3; %b++) {
    if (%b > %a) break;
    %pairs++;
  }
assertEq(%pairs, "6");

function pick(%v) {
  switch (%v) {
    case 1:
      return "one";
    case 2 or 3:
      return "two or three";
    default:
      return "other";
  }
}
assertEq(pick(1), "one");
assertEq(pick(3), "two or three");
assertEq(pick("2.0"), "two or three");
assertEq(pick(7), "other");

function pickText(%v) {
  %r = "none";
  switch$ (%v) {
    case "apple":
      %r = "fruit";
    case "carrot" or "pea":
      %r = "vegetable";
  }
  return %r;
}
assertEq(pickText("APPLE"), "fruit");
assertEq(pickText("pea"), "vegetable");
assertEq(pickText("stone"), "none");

// break inside a switch leaves the enclosing loop.
%count = 0;
for (%i = 0; %i < 10; %i++) {
  switch (%i) {
    case 4:
      break;
    default:
      %count++;
  }
}
assertEq(%count, "4");

// A while loop whose condition is a text.
%s = "abc";
%n = 0;
while (strlen(%s) > 0) {
  %s = getSubStr(%s, 1, 100);
  %n++;
}
assertEq(%n, "3");

// A counted loop steps its local and tests it at the end; continue goes to the step.
%seen = "";
for (%i = 0; %i < 6; %i++) {
  if (%i % 2) continue;
  %seen = %seen @ %i;
}
assertEq(%seen @ ":" @ %i, "024:6");
%n = 0;
for (%i = "2x"; %i < 4.5; %i++) %n++;
assertEq(%n @ ":" @ %i, "3:5");
for (%i = 0; %i < 3; %i++) %i++;
assertEq(%i, "4");
