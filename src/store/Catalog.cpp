// The text catalogue: lookup by number and field-title translation.
