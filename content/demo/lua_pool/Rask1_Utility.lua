-- Helpers of the scenario-event chunks ("sdemo" and "dlgev" of each stage package).
--
-- A chunk defines GetScenarioDataFromLuaFile(), which answers a table of command sets keyed by set number. A set is
-- a list of commands; a command is a list of up to eight values:
--   { kind, value2, value3, value4, text, value6, keywords, table }
-- where keywords, when given, is a list of keyword ids. The list ends with a command of kind 126.
-- A chunk may define any of the functions below itself; these are used only where it does not.

found_matched_scenario_data = found_matched_scenario_data or function(data, number)
    return data[number]
end

get_event_data = get_event_data or function(set)
    for i, command in ipairs(set) do
        get_one_event_data(i, command)
    end
    return #set
end

get_kwid_info = get_kwid_info or function(keywords)
    return #keywords, keywords
end

get_each_kwid = get_each_kwid or function(keywords)
    for _, id in ipairs(keywords) do
        add_keyword_id(id)
    end
end
