-- 100,000 objects of two fields in a table of live objects by id, read and deleted.
local live, nextId = {}, 1024
local function new(left, right)
  local id = nextId
  nextId = nextId + 1
  live[id] = {left = left, right = right}
  return id
end
local o = {}
for i = 0, 99999 do o[i] = new(i, i * 3) end
local sum = 0
for i = 0, 99999 do
  local object = live[o[i]]
  sum = (sum + object.left + object.right) % 1000003
  live[o[i]] = nil
end
print(sum)
