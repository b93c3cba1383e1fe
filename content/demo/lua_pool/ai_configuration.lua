-- The AI behaviour file of a scenario, named by the scenario's key.
function make_ai_behavior_file_name(key)
  return "ai_behavior_" .. key .. ".lua"
end
