#pragma once
// Another back end's own header.
