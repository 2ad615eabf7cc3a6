# Console scripts from a scene file: one per component type (the first object that has one),
# reading and writing each of its plain fields with the file's value, and one pressing every
# button of the scene. Output: "SEEDNAME<TAB>LINE".
def objs(prefix): (prefix + "/" + .name) as $p
    | {path: $p, name: .name, comps: (.components // [])}, (.children[]? | objs($p));
[.objects[]? | objs("")] as $all
| ($all | map(select(any(.comps[]; .type == "Button"))) | .[] | "buttons\tpress " + .path),
  ($all | map(.name as $n | .comps[] | {type, name: $n, comp: .}) | group_by(.type) | map(.[0]) | .[]
   | .type as $t | .name as $n
   | .comp | to_entries[] | select(.key != "type")
   | select(.value | type | . == "number" or . == "boolean" or . == "string")
   | ($t + "\tget @" + $t + "#" + $n + "." + .key), ($t + "\tset @" + $t + "#" + $n + "." + .key + " " + (.value | tojson)))
