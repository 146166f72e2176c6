-- The same dispatch through the globals table and the function's name.
function op0(x) return x + 7 end
function op1(x) return (x * 3) % 1000003 end
function op2(x) return x + 1 end
function op3(x) return x + 11 end
function op4(x) return (x * 5) % 1000003 end
local acc = 0
for i = 0, 999999 do acc = _G["op" .. (i % 5)](acc) end
print(acc)
