// Numbers, texts and the operators of the language.

// Numbers become text in their shortest form.
assertEq(10 / 4, "2.5");
assertEq(2.5 * 2, "5");
assertEq(0xff, "255");
assertEq(1 / 3 * 3, "1");
assertEq(-7 / 2, "-3.5");
assertEq(1000000 * 1000, "1000000000");
assertEq(.5 + 1e2, "100.5");

// % and the bitwise operators work on 32-bit integers.
assertEq(7 % 3, "1");
assertEq(-7 % 3, "-1");
assertEq(5 % 0, "0");
assertEq(5.9 % 3, "2");
assertEq(6 & 3, "2");
assertEq(6 | 3, "7");
assertEq(6 ^ 3, "5");
assertEq(1 << 4, "16");
assertEq(-16 >> 2, "-4");
assertEq(~0, "-1");
assertEq(0xffffffff | 0, "-1");

// The empty text counts as 0; texts read as numbers from their start.
assertEq("" + 1, "1");
assertEq("12abc" + 1, "13");
assertEq("abc" * 2, "0");
assertEq("0x10" + 0, "16");
assertEq(" 3" + 1, "4");

// true and false, comparisons give 1 or 0.
assertEq(true, "1");
assertEq(false, "0");
assertEq(3 < 4, "1");
assertEq(3 > 4, "0");
assertEq(3 <= 3, "1");
assertEq(3 >= 4, "0");
assertEq(3 == 3.0, "1");
assertEq(3 != 3, "0");
assertEq("1.0" == 1, "1");

// Text comparison ignores case.
assertEq("abc" $= "ABC", "1");
assertEq("abc" !$= "abd", "1");
assertEq("1.0" $= 1, "0");

// Concatenation.
assertEq("a" @ "b", "ab");
assertEq("a" SPC "b", "a b");
assertEq("a" TAB "b", "a\tb");
assertEq("a" NL "b", "a\nb");
assertEq(1 + 2 @ 3, "33");
assertEq("x" @ 1.5, "x1.5");

// Unary operators.
assertEq(-(3), "-3");
assertEq(!0, "1");
assertEq(!"", "1");
assertEq(!5, "0");
assertEq(-(-5), "5");

// Short circuit: the right side runs only when needed.
$hits = 0;
function hit(%v) { $hits++; return %v; }
assertEq(0 && hit(1), "0");
assertEq($hits, "0");
assertEq(1 || hit(1), "1");
assertEq($hits, "0");
assertEq(1 && hit(5), "1");
assertEq($hits, "1");
assertEq(0 || hit(0), "0");
assertEq($hits, "2");

// Conditional.
assertEq(1 ? "yes" : "no", "yes");
assertEq("" ? "yes" : "no", "no");

// Assignment is an expression; compound assignment and ++/--.
%a = %b = 4;
assertEq(%a @ %b, "44");
%a += 3;   assertEq(%a, "7");
%a -= 1;   assertEq(%a, "6");
%a *= 2;   assertEq(%a, "12");
%a /= 8;   assertEq(%a, "1.5");
%a = 7;
%a %= 4;   assertEq(%a, "3");
%a |= 4;   assertEq(%a, "7");
%a &= 5;   assertEq(%a, "5");
%a ^= 1;   assertEq(%a, "4");
%a <<= 2;  assertEq(%a, "16");
%a >>= 3;  assertEq(%a, "2");
%a++;      assertEq(%a, "3");
%a--;      assertEq(%a, "2");
%n = "";
%n++;
assertEq(%n, "1");
$g = 1;
$g++;
$g += 10;
assertEq($g, "12");

// Escapes and tagged strings.
assertEq(strlen("a\tb\nc\\d\"e\x41"), "10");
assertEq("\x41\x62", "Ab");
assertEq('tagged', "tagged");

/* block comment
   over lines */
assertEq(1, 1); // trailing comment

// Operations on locals give what the operations on their values give.
%a = "3 apples";
%b = 4;
%c = "";
assertEq(%a + %b, "7");
assertEq(%b - %a, "1");
assertEq(%a * %c, "0");
assertEq(%b + %b * %a, "16");
assertEq(%b * (%a - 1), "8");
assertEq(%b + (%c @ "5"), "9");
assertEq(%b * -%b, "-16");
%x = 1;
assertEq(%x + (%x = 5), "6");  // the left operand is read first
