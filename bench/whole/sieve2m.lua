-- A sieve of Eratosthenes over a global table, to 2000000.
flag = {}
for i = 2, 2000000 - 1 do flag[i] = 1 end
local count = 0
for i = 2, 2000000 - 1 do
  if flag[i] == 1 then
    count = count + 1
    for j = i * i, 2000000 - 1, i do flag[j] = 0 end
  end
end
print(count)
