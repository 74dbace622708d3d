#pragma once
// The record headers that generated_rows_client.inc names.
#include "net/endpoints/api_project_url.h"
#include "net/endpoints/api_tutorial.h"
#include "net/endpoints/api_version_check.h"
