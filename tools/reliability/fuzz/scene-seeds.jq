# Scene seeds from one scene file (compact, so the fuzzer's copies stay small): the whole scene,
# then each of its top-level objects alone in a scene of its own, so the loaders and scripts of
# every kind of object are reached by small inputs too. Output: one JSON document a line.
(. | tojson),
(.name as $n | .templates as $t | .objects[]?
 | {name: $n, objects: [.]} + (if $t then {templates: $t} else {} end) | tojson)
