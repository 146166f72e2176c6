// Functions, namespaces, Parent:: calls, locals and globals.

function add(%a, %b) { return %a + %b; }
assertEq(add(2, 3), "5");
// Missing arguments are empty; extra ones are dropped.
assertEq(add(2), "2");
assertEq(add(1, 2, 3), "3");

function noReturn() { %x = 1; }
assertEq(noReturn(), "");

function fib(%n) {
  if (%n < 2) return %n;
  return fib(%n - 1) + fib(%n - 2);
}
assertEq(fib(15), "610");

// Locals are per call and ignore case; globals are shared.
function counter() { %local = %local + 1; $Calls::count++; return %LOCAL; }
assertEq(counter(), "1");
assertEq(counter(), "1");
assertEq($calls::COUNT, "2");

// Subscripts join into the variable name.
$grid[1, 2] = "x";
assertEq($grid1_2, "x");
$row["a"] = 5;
assertEq($rowa, "5");
for (%i = 0; %i < 3; %i++) %arr[%i] = %i * 10;
assertEq(%arr[2], "20");
assertEq(%arr[1] + %arr[2], "30");
%arr[1] += 5;
assertEq(%arr1, "15");  // a subscripted local is the joined name
assertEq(%arr[1], "15");

// Namespace functions and Parent::.
function Base::describe(%x) { return "base" SPC %x; }
function Derived::describe(%x) { return "derived" SPC %x; }
assertEq(Base::describe(1), "base 1");
assertEq(Derived::describe(2), "derived 2");

// Redefining a function replaces it, also for call sites that ran before.
function answer() { return 1; }
function ask() { return answer(); }
assertEq(ask(), "1");
eval("function answer() { return 2; }");
assertEq(ask(), "2");

// eval, call and isFunction.
assertEq(eval("return 6 * 7;"), "42");
eval("$fromEval = \"set\";");
assertEq($fromEval, "set");
assertEq(call("add", 4, 5), "9");
assertEq(call("ADD", "4", 5.5), "9.5");
function inverse(%x) { return 1 / %x; }
function negativeZero() { return 0 * -1; }
assertEq(call("inverse", 0 * -1), 1 / 0);  // arguments and results pass as their texts would
assertEq(1 / call("negativeZero"), 1 / 0);
assertEq(call("strlen", "four"), "4");
assertEq(call("noSuchFunction", 1), "");
assertTrue(isFunction("add"));
assertTrue(isFunction("ADD"));
assertFalse(isFunction("noSuchFunction"));
assertTrue(isFunction("strlen"));

// Errors give the empty text and the script goes on.
assertEq(noSuchFunction(1, 2), "");
assertEq(NoSuchNamespace::fn(), "");
assertEq(eval("this is not valid"), "");
assertEq(strlen(), "");  // too few arguments
function recurseForever(%n) { return recurseForever(%n + 1); }
assertEq(recurseForever(0), "");
assertEq(add(1, 1), "2");

// Deep but bounded recursion works.
function depth(%n) { if (%n == 0) return 0; return 1 + depth(%n - 1); }
assertEq(depth(500), "500");

// Recursion through console functions is bounded too.
function viaEval(%n) { return eval("return viaEval(" @ (%n + 1) @ ");"); }
assertEq(viaEval(0), "");
function viaCall(%n) { return call("viaCall", %n + 1); }
assertEq(viaCall(0), "");
function ScriptObject::viaMethod(%this, %n) { return %this.viaMethod(%n + 1); }
%deep = new ScriptObject();
assertEq(%deep.viaMethod(0), "");
assertEq(add(2, 2), "4");
