-- A recursive function of four arguments.
local function walk(a, b, c, d)
  if d < 1 then return (a - b + c) % 1000003 end
  return (walk(b, c, a + 1, d - 1) + walk(c + 1, a, b, d - 1)) % 1000003
end
print(walk(1, 2, 3, 20))
