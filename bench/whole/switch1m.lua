-- A choice among five functions, called 1,000,000 times.
function op0(x) return x + 7 end
function op1(x) return (x * 3) % 1000003 end
function op2(x) return x + 1 end
function op3(x) return x + 11 end
function op4(x) return (x * 5) % 1000003 end
function apply(k, x)
  if k == 0 then return op0(x) elseif k == 1 then return op1(x)
  elseif k == 2 then return op2(x) elseif k == 3 then return op3(x)
  else return op4(x) end
end
local acc = 0
for i = 0, 999999 do acc = apply(i % 5, acc) end
print(acc)
