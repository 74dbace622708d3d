#pragma once
// The record headers that generated_rows_endpoints.inc names.
