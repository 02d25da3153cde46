// What the test live library records, read by the tests through its own export.
#pragma once

struct LiveModuleCounters {
    int initialized;
    int deleted;
};

using LiveModuleCountersExport = const LiveModuleCounters* (*)();
inline constexpr char live_module_counters_export[] = "test_live_module_counters";
inline constexpr char live_module_instance_list[] = "<test live module/>";
