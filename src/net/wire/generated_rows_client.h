#pragma once
// The record headers that generated_rows_client.inc names.
