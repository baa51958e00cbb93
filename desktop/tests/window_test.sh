#!/usr/bin/env bash
echo "window test: not written yet"; exit 77
