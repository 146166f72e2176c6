// A recursive function of four arguments.
function walk(%a, %b, %c, %d) {
  if (%d < 1) return (%a - %b + %c) % 1000003;
  return (walk(%b, %c, %a + 1, %d - 1) + walk(%c + 1, %a, %b, %d - 1)) % 1000003;
}
writeLine(walk(1, 2, 3, 20));
quit();
